#pragma once
#include "scheduling/folhas/ListaPosicoes.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class ContextoSistema;
class ControleCodigoBarras;
class DBFunc;
class ImpressoraScriptsCanvas;
class ObjetoImpressora;
class QColor;
class QObject;
class Recordset;
namespace ModuloImpressao {
struct EmpresaCabecalho;
}

// The contract of a position-sheet layout and, at the same time, the default layout: for every
// position of Lista one sheet, each its own print document, drawn in twips with the printer's text
// cursor on the canvas given (the program's printer after the printer choice; a PDF in tests),
// which is also the "Printer" of the sheet hooks. OSPlasticos overrides the contract.
class IOrdemServico {
public:
    IOrdemServico(ContextoSistema& ctx, ImpressoraScriptsCanvas& canvas);
    virtual ~IOrdemServico();
    IOrdemServico(const IOrdemServico&) = delete;
    IOrdemServico& operator=(const IOrdemServico&) = delete;

    // ---- The contract ----------------------------------------------------------------------------
    const ListaPosicoes* Lista() const { return m_lista; }
    void setLista(const ListaPosicoes* Lista) { m_lista = Lista; }
    // Owned by the calling form; without one the layout draws with a control of its own.
    ControleCodigoBarras* CodBarra() const { return m_codBarra; }
    void setCodBarra(ControleCodigoBarras* CodBarra) { m_codBarra = CodBarra; }
    virtual void ImprimirPosicoes();
    // The position header block (rsPos: the position's CadPos row).
    virtual void CabRelPos(const Recordset& rsPos, bool SemProgramacao);

    // ---- The default layout ----------------------------------------------------------------------
    // The last non-conformity requests of the same customer, drawing and revision.
    void ImprimeHistoricoRNC(qint32 Posicao);
    // Hook 2015 with objPar("Posicao") when OSImprimirListaMat is on.
    void ImprimeListaMateriais(qint32 Auto);

    // Hook ids of the sheets.
    static constexpr qint32 kGancho2001 = 2001, kGancho2015 = 2015, kGancho2018 = 2018, kGancho2020 = 2020,
                            kGancho2099 = 2099, kGancho2100 = 2100, kGancho2101 = 2101;

protected:
    ObjetoImpressora& Impressora();
    // The barcode control at work: symbology 1, the data, the box, this page; its caption cleared.
    // Answers the text the control hands back.
    QString DesenhaBarras(const QString& Dados, double Esquerda, double Topo, double Largura, double Altura);
    // The number padded to at least ten digits.
    static QString DezDigitos(qint64 Numero);
    // The sequence or order barcode: the bars, then the returned text "printed" off the page at
    // X -10000 with line end (the text itself is dropped; the cursor moves one line).
    void DesenhaCodigoBarras(qint64 Numero, double Esquerda, double Topo, double Largura, double Altura);
    // Word-wrapped at the width, every line from X; the last piece with line end.
    void ImprimeTextoQuebrado(const QString& Texto, double X, double Largura);
    double CalculaAlturaTexto(const QString& Texto, double Largura);
    // A filled box with a border (white inside, black border by default).
    void DesenhaRetangulo(double Esquerda, double Topo, double Largura, double Altura, const QColor& Fundo,
                          const QColor& Borda);
    // A black rule from X 0 to 10850 at Y + G; the cursor moves down by G to X 0.
    void Regua(double G);
    // The "Posicao" entry of the hooks.
    QObject* Entrada(const Tp_DadosPosicoes& p) const { return const_cast<Tp_DadosPosicoes*>(&p); }

    ContextoSistema& m_ctx;
    DBFunc& m_db;
    ImpressoraScriptsCanvas& m_canvas;
    const ListaPosicoes* m_lista = nullptr;
    ControleCodigoBarras* m_codBarra = nullptr;
    std::unique_ptr<ControleCodigoBarras> m_codBarraProprio;

private:
    void ImprimeFolha(const Tp_DadosPosicoes& entrada, const Recordset& rsPos);
    void ImprimeTabela(const Tp_DadosPosicoes& entrada, const Recordset& rsPos, qint32 CodEmpresa);
    void CabecalhoTabela();
    // The text of the "Matéria Prima" line; negrito when the customer supplies the material.
    QString Material(const Recordset& rsPos, const QVector<QVariant>* Produto, int Formato, bool& negrito);

    // What the sheets of one order read alike: the order's header row (with its customer), its
    // company's row, a parent position's drawing, sibling count and next workstation, a
    // material's row. Kept for the call and forgotten whenever a user hook has run (it may have
    // changed any of them), so a sheet after a hook reads them again.
    // Outside ImprimirPosicoes nothing is kept.
    struct Leituras;
    void EsqueceLeituras();
    // The order's row: data, dtentr, interno, revisao, orcamento, ordem, rnc, obs, the customer's
    // name, cliente, the root position's description, the count of positions, empresa, the
    // customer's especial flag, and whether the customer has any drawing icon (Null: unknown).
    QVector<QVariant> LinhaOrdem(qint32 NrServ);
    struct DadosPai {
        QString desenhoPai;
        qint32 irmas = 0;
        QString proximoPosto;
    };
    DadosPai LinhaPai(qint32 NrServ, qint32 Pai);
    // The material's descricao, descabrev and formato; empty when not registered.
    QVector<QVector<QVariant>> LinhasMaterial(const QString& Codigo);
    ModuloImpressao::EmpresaCabecalho Empresa(qint32 Codigo);

    // Settled once per call.
    double m_margem = 2500;
    bool m_escondeTempos = false;
    bool m_caixaExecutado = false;
    QString m_textoExtra;
    bool m_tem2018 = false;
    // Per sheet.
    double m_gap = 0;
    std::shared_ptr<Recordset> m_rsAtual;
    std::unique_ptr<Leituras> m_leituras;
};
