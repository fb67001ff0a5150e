#pragma once
#include <QString>

class ContextoSistema;
class QWidget;

// A form's window state, size and position per user (the per-user settings under the program
// title, section = the form's objectName): "WindowState" 0 normal, 1 minimised, 2 maximised;
// "Width", "Height", "Top", "Left" in twips, written only when the form closes in the normal
// state, so a form closed maximised keeps the geometry of its last normal close. A form inside
// the MDI area keeps its position within the area; a window, on the screen.
class EstadoJanela {
public:
    // Set on a form whose position came from the settings: MostraForm then leaves it in place.
    static constexpr const char* kPosicaoRestaurada = "PosicaoRestaurada";

    // Restores what was saved, once the form has its design size (the defaults are that size,
    // centred); a saved position off the screen (or off the MDI area) is centred again. When the
    // form is shown later inside an MDI sub-window, the sub-window gets the position then.
    static void Restaura(const ContextoSistema& ctx, QWidget* form);
    // Saves the form's state, and its size and position when it is in the normal state.
    static void Salva(const ContextoSistema& ctx, QWidget* form);
    // The same under the program title given (for whom keeps the title, not the context: a window
    // may outlive the context it was opened in).
    static void Salva(const QString& tituloPrograma, QWidget* form);
    // Restaura now and Salva each time the form closes.
    static void Acompanha(const ContextoSistema& ctx, QWidget* form);
};
