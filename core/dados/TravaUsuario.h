#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QString>

class DBFunc;

// The login lock of a user: while it is held, a second login of the same user is refused. On the
// server database it is a session advisory lock on the main connection (seen by every
// workstation, released by the server when the session ends, taken again when the connection is
// opened again); on the file database a lock on "<lock folder><user>.usu".
class TravaUsuario {
public:
    enum class Resultado { Travado, EmUso, Falhou };

    TravaUsuario() = default;
    ~TravaUsuario();
    TravaUsuario(const TravaUsuario&) = delete;
    TravaUsuario& operator=(const TravaUsuario&) = delete;

    // pasta is the lock folder of the file database (CaminhoBanco).
    Resultado Trava(DBFunc& db, int idUsuario, const QString& nomeUsuario, const QString& pasta);
    // Releases the lock (and deletes the lock file).
    void Libera();
    bool Travado() const { return !m_conexaoViva.isNull() || m_arquivo >= 0; }

    // The first key of the advisory lock (the second is the user's id).
    static constexpr int kClasseTrava = 0x54726176;

private:
    static Resultado TravaServidor(DBFunc& db, int idUsuario);

    DBFunc* m_db = nullptr;
    QPointer<QObject> m_conexaoViva; // the lock goes with the connection when that object goes first
    int m_idUsuario = 0;
    QMetaObject::Connection m_reconexao;
    int m_arquivo = -1;
    QString m_caminhoArquivo;
};
