#pragma once
#include "formkit/cadastro/Linhas.h"

#include <QDialog>

class BlocoLinhas;
class ContextoSistema;
class CtrlText;
class QGridLayout;

// "Liga material a posto de trabalho": which materials and aggregates of a sheet (and components
// of its project) move to each operation and between which stock locations ("LK" lines), and the
// sheet's own issue and entry locations. The three lists are lines blocks whose rows and columns
// hooks 80 to 82 give, as they gave an old list view's (FonteBlocoVB); the dialog reads the rows'
// keys and writes the lines.
class FrmFichaMatOpe : public QDialog, public cadastro::GanchosLinhas {
    Q_OBJECT
    Q_PROPERTY(bool Alterar MEMBER Alterar)
    Q_PROPERTY(qint32 NrFicha MEMBER NrFicha)
    Q_PROPERTY(qint32 Empresa MEMBER Empresa)
public:
    explicit FrmFichaMatOpe(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFichaMatOpe() override;

    bool Alterar = false;
    qint32 NrFicha = 0;
    qint32 Empresa = 0;

    // The number of a list key: the text after its first character.
    static qint32 PegaID(const QString& chave);
    void Carrega();
    void SelecionaOperacao();
    void CmdAdd_Click();
    void CmdMinus_Click();
    void CmdDefinir_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void Linhas_LinhaMudou(const QString& bloco, int linha) override;

private:
    bool PodeAlterar();
    BlocoLinhas* Lista(const char* nome);
    void ExecutaHook(int id, qint32 operacao);
    qint32 OperacaoSelecionada() const;
    CtrlText* Local(const char* nome, const QString& rotulo, QGridLayout* grade, int linha);

    ContextoSistema& m_ctx;
    BlocoLinhas *LvPT = nullptr, *LvAG = nullptr, *LvLK = nullptr;
    CtrlText *CtrlOrigem = nullptr, *CtrlDestino = nullptr, *CtrlBaixa = nullptr, *CtrlDestinoAca = nullptr;
    bool m_carregado = false;
};
