#pragma once
#include <QtGlobal>

// The main window's menus and toolbar as data: one row per menu item (its control name is its
// rights key), one row per toolbar button. Principal builds its actions from these tables.
namespace MenuPrincipal {

enum class Acao {
    Menu,       // a menu or submenu holding the rows whose pai names it
    Formulario, // opens its form through the show-form path (top centre, focused)
    Direto,     // opens its form modeless, where it opens by itself
    Escolha,    // the form depends on the installation (formulario lists the candidates, "A|B")
    Separador,
    Nenhuma, // an item that does nothing
    Especial // handled by its key (the installer command)
};

struct Item {
    const char* chave;   // object name and rights key
    const char* pai;     // key of the menu that holds it; nullptr on the menu bar
    const char* legenda; // caption, "&" before the access key
    const char* atalho;  // key sequence ("Ctrl+L"), nullptr when none
    Acao acao;
    const char* formulario; // form name (registry key), nullptr when none
    const char* modulo;     // module that brings the form, named in the tooltip while it is missing
};

struct Botao {
    int numero;            // 1 to 23, as the buttons are counted
    const char* chave;     // object name of the button; nullptr for a separator
    const char* dica;      // tooltip, nullptr when none
    const char* chaveMenu; // menu right whose absence hides the button; nullptr when none
    const char* item;      // menu item whose function the button runs; nullptr for the own ones
};

// Every menu item in display order (a menu's rows follow the row that opens it).
const Item* Itens(int* quantidade);
const Botao* Botoes(int* quantidade);
const Item* AchaItem(const char* chave);
// The rights catalogue's entry an item checks (hidden by, and opened only with): its own key,
// except where the catalogue spells the item otherwise.
const char* ChaveDireito(const char* chave);

} // namespace MenuPrincipal
