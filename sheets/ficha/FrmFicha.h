#pragma once
#include "sheets/ficha/FormularioFicha.h"

#include "sheets/ModuloProjeto.h"

#include <memory>

class ClsFicha;
class EditorDaFicha;
class LinhasFicha;
class ClsControlaAncoras;
class PaginasFicha;
class CtrlSemafaro;
class QLabel;
class QLineEdit;

// The technical-sheet editor of metal production: the CadFicha header on the record engine, the
// tabs of the sheet's lines and conditions, the sheet's number taken at once for a new sheet, the
// save checks and corrections, the change log of the fields written by name, duplication, the
// keys of the tabs and the approved-project guard.
class FrmFicha : public FormularioFicha {
    Q_OBJECT
public:
    explicit FrmFicha(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFicha() override;

    // The sheet the editor opens at when it loads (0: the last one); kept per process, set back
    // to 0 when the editor closes.
    static qint32 NrInicio(ContextoSistema& ctx);
    static void DefineNrInicio(ContextoSistema& ctx, qint32 NrOrc);

    // The cost and price panel: one category's cost from the stored lines; the total, the six sale
    // prices and the margin; the margin the negotiated value achieves with the value labels; a
    // target margin turned into the negotiated value; the value per kg from its script.
    void SomaPT();
    void SomaMP();
    void SomaTrat();
    void SomaAgre();
    void SomaIN();
    void TotalGeral() override;
    void AtualizaMargem();
    void AplicaMargem(double Margem);
    void MostraVlrKgMP();
    void AddCli();
    void AddEmp();
    void AddPgto();
    void AddDesenho();
    void DebugPrint(const QString& texto) { (void)texto; }
    void Ancoras_AntesDoResize();
    void Ancoras_DepoisDoResize();
    // False, after its message, when the group may not change sheets of approved projects and an
    // approved project holds this one.
    bool ValidaProjetoAprovado();
    // Selects a tab of the lines (0 to 4) when it is shown.
    void SelecionaAba(int indice);
    // The modify right of the editor (the group's on MnAdiOrc, or the maker's session).
    bool PodeAlterar() const { return m_podeAlterar; }
    // The line pages and what is done to the lines from them.
    LinhasFicha& Linhas() const { return *m_linhas; }
    // The pages of the dimensions, the drawing's revisions and the deviations.
    PaginasFicha& Paginas() const { return *m_paginas; }
    // The drawing's revisions for the customer and drawing shown (page 10).
    void AtualizaGridRev();
    // The reloads of the line lists, for the forms that write lines of the sheet.
    void AtualizaPosto();
    void AtualizaMP();
    void AtualizaTrat();
    void AtualizaAgre();
    void AtualizaIN();
    // The non-conformity list of tab "RNCs"; the customer's notes (F12).
    void AtualizaRNC();
    void MostraObsCliente();
    // The warning that another sheet of the customer has the same drawing and revision (it
    // blocks nothing); only while adding or editing.
    void VerificaDesenhoRepetido();
    // The linked projects and the drawing files of "Geral"; the drawing's picture from the stored
    // customer, drawing and revision; the picture chosen by a double click on it.
    void AtualizaProj();
    void AtualizaArq();
    void BuscaIconeFicha();
    void PicIcone_DblClick();
    // The actions on the sheet shown: a project from it, its report, the CAM export and import.
    void CmdPrint_Click();
    void CmdImprimir_Click();
    void CmdExporta_Click();
    void CmdImporta_Click();

    // A browsed sheet takes a new drawing revision and is saved with it; an edited one shows it.
    void TrocaRevisao(const QString& revisao);

    static constexpr int kAbaAdicionais = 8;
    static constexpr int kAbaRevisoes = 10;
    static constexpr int kAbaDesvios = 11;

protected:
    void Form_Load() override;
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_ValidaCancelar(bool& Cancel) override;
    void Cadastro_AposExclusao() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_AposGravar() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    class Editor;
    static cadastro::Definicao Tabelas();
    void DesativaMateriaPrima();
    void AbreContatos();
    // The header's reactions (customer, company, payment terms, drawing, revision, date).
    void AplicaICMS();
    void MostraTelefoneContato();
    void CtrlCli_Change();
    void CtrlEmp_Change();
    void CtrlPgto_Change();
    void PreencheDoDesenho();
    void LblData_DblClick();
    // A new sheet of the open project: the customer, contact, conditions, responsible, company,
    // payment terms and fiscal class of the sheet of that project item.
    void CopiaDadosProjeto(qint32 IdProOrc);
    void CmdDup_Click();
    void CmdLoc_Click();
    void CmdListar_Click() override;
    void TeclaFicha(int tecla);
    void Soma(const char* rotulo, const char* tipo, bool zero);
    QString FormataValor(double valor) const;
    ModuloProjeto::EntradaVlrVenda EntradaPreco(int tipoMargem, double margem, bool comCategorias);
    void PreencheFicha(ClsFicha& f);
    void CmdAplicaMargem_Click();
    void CmdAplicarMargens_Click();
    void CmdAtu_Click();
    void LblMargem_DblClick();
    void Encargo_Click(QLabel* rotulo, const QString& pergunta);
    void ChkMPCli_Click();
    bool FreteDestinatario() const;
    double MargemMinima();
    // Hook 56 on a box of the Text array about to lose the focus: false keeps the focus there.
    bool ValidaTexto(QLineEdit* caixa);

    CtrlSemafaro* CtrlSemafaro1 = nullptr;
    QLabel* m_picIcone = nullptr;
    ClsControlaAncoras* m_ancoras = nullptr;
    // What the pages below see of the editor.
    std::unique_ptr<EditorDaFicha> m_editor;
    LinhasFicha* m_linhas = nullptr;
    PaginasFicha* m_paginas = nullptr;
    bool m_podeAlterar = true;
    bool m_desativaMP = false;
    bool m_adMaisJuros = false;
    int m_abaAntesResize = 0;
    qint32 m_clienteContatos = 0;
    // Values of the fields written by name as the sheet was read, for the change log.
    QString m_desenhoLido, m_contatoLido;
    int m_freteLido = 0;
    bool m_gravandoNovo = false;
};
