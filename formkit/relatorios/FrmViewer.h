#pragma once
#include "formkit/relatorios/MotorRelatorio.h"

#include <QDialog>
#include <memory>
#include <vector>

class ContextoSistema;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// The preview of a report: its pages laid out one at a time (the first shows before the last is
// laid out, with the progress in the status line), page navigation, zoom kept per report and
// per user ("Crystal" / "ZoomLevel_<name>"), print, export to PDF; Esc and "Sair" close it.
class FrmViewer : public QDialog {
    Q_OBJECT
public:
    FrmViewer(ContextoSistema& ctx, std::shared_ptr<MotorRelatorio::Relatorio> relatorio, const QString& nome,
              QWidget* parent = nullptr);
    ~FrmViewer() override;

    QString NomeRelatorio;
    // The document's name: the printer choice's caption and a PDF file's name (the report's name
    // unless the caller gives its caption).
    QString NomeDocumento;
    // Whether closing keeps the zoom as the user's for this report (a slide show's does not).
    bool GuardaZoom = true;
    int Zoom() const { return m_zoom; }
    void DefineZoom(int zoom);
    // Pages laid out so far, and whether the last one is among them.
    int PaginasMontadas() const { return static_cast<int>(m_paginas.size()); }
    bool Completo() const;
    int PaginaAtual() const { return m_atual + 1; }
    void VaiPara(int pagina); // 1-based; waits for the page to be laid out
    // Lays out every remaining page at once (print, export, last page).
    void MontaTudo();
    bool ExportaPdf(const QString& arquivo);
    bool Imprime(const QString& impressora = QString());
    // "Imprimir": the printer choice (a PDF file among the printers), then the print on the
    // printer chosen; a failed print is told.
    void ImprimeComEscolha();
    // The zoom a first view opens at on a screen of this width.
    static int ZoomPadrao(int larguraTela, bool paisagem);
    // The file a user picks for the export; tests put their own.
    std::function<QString()> EscolheArquivo;

    void done(int r) override;

private:
    void MontaProxima();
    void Mostra();
    void AtualizaEstado();

    ContextoSistema& m_ctx;
    std::shared_ptr<MotorRelatorio::Relatorio> m_rel;
    std::vector<MotorRelatorio::Pagina> m_paginas;
    int m_atual = 0;
    int m_zoom = 100;
    bool m_zoomGravado = false;
    QScrollArea* m_area = nullptr;
    QLabel* m_pagina = nullptr;
    QLabel* m_estado = nullptr;
    QSpinBox* m_spinZoom = nullptr;
    QTimer* m_timer = nullptr;
};
