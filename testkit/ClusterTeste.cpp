#include "testkit/ClusterTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

namespace testkit {

ConexaoCluster LeConexaoCluster()
{
    const QString pasta = qEnvironmentVariable("VK_TESTE_PG");
    if (pasta.isEmpty())
        throw std::runtime_error("VK_TESTE_PG não está definida: rode os testes pelo ctest (scripts/test ou "
                                 "ctest --test-dir build), que inicia o cluster PostgreSQL de teste.");
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("conexao.ini"));
    if (!QFileInfo::exists(arquivo))
        throw std::runtime_error(QStringLiteral("%1 não existe: rode os testes pelo ctest (scripts/test ou ctest "
                                                "--test-dir build), que inicia o cluster PostgreSQL de teste.")
                                     .arg(arquivo)
                                     .toStdString());

    QSettings ini(arquivo, QSettings::IniFormat);
    ConexaoCluster c;
    c.pastaSocket = ini.value(QLatin1String(kChavePastaSocket)).toString();
    c.porta = ini.value(QLatin1String(kChavePorta)).toInt();
    c.usuario = ini.value(QLatin1String(kChaveUsuario)).toString();
    c.senha = ini.value(QLatin1String(kChaveSenha)).toString();
    if (c.pastaSocket.isEmpty() || c.porta <= 0 || c.usuario.isEmpty())
        throw std::runtime_error(
            QStringLiteral("%1 está incompleto; rode os testes de novo pelo ctest.").arg(arquivo).toStdString());
    return c;
}

} // namespace testkit
