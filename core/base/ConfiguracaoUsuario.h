#pragma once
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The per-user settings store (the old program's registry hive of the user), through QSettings in
// the platform's native format. The application names of the settings were spelt several ways
// ("VadrenkII", "Vadrenkii", "VadRenkII") and the registry took them as one, so they are folded to
// one file name here.
class ConfiguracaoUsuario {
public:
    static QVariant Le(const QString& aplicativo, const QString& secao, const QString& chave,
                       const QVariant& padrao = QVariant());
    static void Grava(const QString& aplicativo, const QString& secao, const QString& chave, const QVariant& valor);
    // The store of an application name, for callers that read and write many keys.
    static std::unique_ptr<QSettings> Abre(const QString& aplicativo);
};
