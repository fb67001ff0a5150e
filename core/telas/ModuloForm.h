#pragma once
#include "core/base/Twips.h"
#include <QString>
#include <functional>

class ContextoSistema;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QSize;
class QTableView;
class QTreeView;
class QWidget;

// The shared routines that forms call: showing forms, combos, grids, grid layouts, pictures and
// the printing of word-wrapped text.

// The form that holds a control: the nearest window or sub-window of the MDI area.
QWidget* FormDoControle(QWidget* controle);
// Every loaded form (windows and MDI sub-window contents).
QList<QWidget*> FormsCarregados();

// Centres the form (at the top when Topo), unless maximised or minimised, then shows it;
// Modal 1 waits until it closes, Modal 0 gives it the focus.
void MostraForm(QWidget* Form, int Modal = 0, bool Topo = true);
// Gives the form a new size while it is open (a mode that shows or hides a part of it): inside
// the MDI area its sub-window follows, as far as the area has room, so nothing is cut off by the
// frame it had before.
void DimensionaForm(QWidget* Form, const QSize& Tamanho);
// Whether a loaded form has exactly this name.
bool VerificaFormCarregado(const QString& NomeForm);
// True, after telling the user, when the form is loaded and its record is being edited.
bool CadastroEditando(ContextoSistema& ctx, QWidget* Form);
void AbreCadastro(ContextoSistema& ctx, QWidget* Form, const QString& Codigo);
void NovoCadastro(ContextoSistema& ctx, QWidget* Form, const QString& CodigoFK = QString());
// Enables or disables every control of the form placed directly in a container of that name.
void HabilitaControles(QWidget* Form, QWidget* Container, bool Habilitado);

// Sends a key press (Qt::Key_Tab and the like) to the focused widget.
void EnviaTecla(int Tecla);
void SelecionaTexto(QLineEdit* Controle);
// Completes an editable combo's text with the first item that begins with what was typed;
// KeyAscii becomes 0 when the typed character was used.
void AutoCompletaCombo(QComboBox* Combo, int& KeyAscii);
void CarregaCombo(const ContextoSistema& ctx, QComboBox* Combo, const QString& Tabela, const QString& CampoCodigo,
                  const QString& CampoDescricao, const QString& Ordem, bool LinhaEmBranco = false);

void AjustaColunasListView(QTreeView* Lista);
void AjustaColunasGrid(QTableView* Grade);
void SelecionaTudo(const ContextoSistema& ctx, QAbstractItemView* Grade);
void InverteSelecao(const ContextoSistema& ctx, QAbstractItemView* Grade);

// Per-user grid layouts (column widths in twips, display order) under the program title.
void SaveWidthDBGrid(const ContextoSistema& ctx, QWidget* Form, QTableView* Grade, bool Padrao,
                     const QString& NomeLayout = QString());
bool GetWidthDBGrid(const ContextoSistema& ctx, QWidget* Form, QTableView* Grade, bool Padrao,
                    const QString& NomeLayout = QString());
void SaveOrderDBGrid(const ContextoSistema& ctx, QTableView* Grade, const QString& NomeLayout = QString());
void GetOrderDBGrid(const ContextoSistema& ctx, QTableView* Grade, const QString& NomeLayout = QString());

// Fits the picture of a file into the target box, scaled by the smaller ratio and centred;
// the work box receives the picture at its own size.
void CarregaImagemPictureBox(const ContextoSistema& ctx, QLabel* PicTrabalho, QLabel* PicDestino,
                             const QString& Arquivo);

// An input box that hides what is typed; empty when cancelled.
QString PedeSenha(ContextoSistema& ctx, const QString& Mensagem, const QString& Titulo = QString());
// Closes every window of the program whose title matches *Texto* (the old Like wildcards).
void FechaJanelas(const QString& Texto);
// The old runtime's Like (case-sensitive; * ? # and [set] / [!set]).
bool ComparaLike(const QString& texto, const QString& padrao);

// Word-wrapped text on a printed page. The measures come from the printer in use; the printing
// routine puts one line at the left position and moves to the next.
struct MedidaTexto {
    std::function<double(const QString&)> largura; // printed width of a text
    std::function<double(const QString&)> altura;  // printed height of a text
};
int ContaCaracteresLargura(const MedidaTexto& Impressora, const QString& Texto, double Largura);
int ImprimeTextoQuebrado(const MedidaTexto& Impressora, const std::function<void(double, const QString&)>& ImprimeLinha,
                         const QString& Texto, double Esquerda, double Largura);
double CalculaAlturaTexto(const MedidaTexto& Impressora, const QString& Texto, double Largura);
