#pragma once
#include <QString>

namespace testkit {

// How to reach the private PostgreSQL cluster of this ctest run (written by ferramenta_cluster).
struct ConexaoCluster {
    QString pastaSocket;
    int porta = 0;
    QString usuario;
    QString senha;
};

// Reads $VK_TESTE_PG/conexao.ini. Without the variable or the file (a test program started by
// hand) it throws, which fails the calling test with a message saying to run the tests by ctest.
ConexaoCluster LeConexaoCluster();

// The database at the last schema step that the run's start builds and test suites clone
// (its auxiliary database is the same name with "_Aux"), as a start-up leaves it: keys and
// indexes too.
inline constexpr const char* kBancoModelo = "vk_modelo";
// The same as the schema upgrade alone leaves it, before the keys script (the schema step tests).
inline constexpr const char* kBancoModeloEstrutura = "vk_modelo_estrutura";

// The keys of conexao.ini, shared by the writer and the reader.
inline constexpr const char* kChavePastaSocket = "Cluster/PastaSocket";
inline constexpr const char* kChavePorta = "Cluster/Porta";
inline constexpr const char* kChaveUsuario = "Cluster/Usuario";
inline constexpr const char* kChaveSenha = "Cluster/Senha";

} // namespace testkit
