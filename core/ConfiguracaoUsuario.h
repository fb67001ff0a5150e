#pragma once
#include <QString>
#include <QVariant>

// The per-user settings store (the old program's registry hive of the user), through QSettings in
// the platform's native format. The application names of the settings were spelt several ways
// ("VadrenkII", "Vadrenkii", "VadRenkII") and the registry took them as one, so they are folded to
// one file name here.
class ConfiguracaoUsuario {
public:
    static QVariant Le(const QString& aplicativo, const QString& secao, const QString& chave,
                       const QVariant& padrao = QVariant());
    static void Grava(const QString& aplicativo, const QString& secao, const QString& chave,
                      const QVariant& valor);
};
