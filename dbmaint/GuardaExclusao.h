#pragma once
#include "dbmaint/ClsRelacionamento.h"

#include <QStringList>
#include <QVector>

class ContextoSistema;

// The delete guard: the registry of the tables that still point to a master record, asked before
// a register form deletes one. The entries are data (dbmaint/dados/relacionamentos.tsv), searched
// in their order; the first one that finds a dependent row gives the message.
class GuardaExclusao {
public:
    // The database start-up registers its guard in the context's services, where record forms find it.
    static QString Funcao() { return QStringLiteral("A verificação dos relacionamentos"); }
    explicit GuardaExclusao(ContextoSistema& ctx);

    void AdicionaRelacionamento(const QString& TabelaOrigem, const QString& TabelaRelacionada,
                                const QString& CampoRelacionado, const QString& Descricao);
    // Appends the built-in entries. The installation code (CadPar.Empresa) picks the word of
    // the CadConvenio message.
    void CarregaRelacionamentos();
    // True, after showing the message of the first entry that finds a row of its table pointing
    // to the record, when the record of NomeTabela whose code is Codigo must not be deleted.
    // TipoCodigo 2 is a text code, any other value a numeric one. Reads through the context's
    // main data-access object; a failing read counts as no hit there, or is raised to the caller
    // inside a transaction, as that object does.
    bool ExisteRelacionamento(const QString& NomeTabela, const QString& Codigo, int TipoCodigo) const;

    const QVector<ClsRelacionamento>& Relacionamentos() const { return m_relacionamentos; }
    // The data file's entries; "%1" in a message stands for the word that the installation picks.
    static QVector<ClsRelacionamento> LeArquivo(const QString& texto, const QString& palavra, QStringList* erros);

private:
    ContextoSistema& m_ctx;
    QVector<ClsRelacionamento> m_relacionamentos;
};
