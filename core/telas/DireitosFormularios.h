#pragma once
#include <QString>
#include <QStringList>

class ContextoSistema;

// The group's right on every way into a form: the menu, another form's button, a drill-down, a
// script or a command all build forms through the registry, whose guard this installs.
namespace DireitosFormularios {

// The rights keys of a form: the menu items that open it, or the key of the register it works
// for when no menu item opens it. Empty when no key governs the form.
QStringList Chaves(const QString& formulario);
// Whether the logged group may open the form (true when any of its keys is released).
bool Liberado(const QString& formulario, ContextoSistema& ctx);
// Makes the context's registry refuse, with the message, a form the group may not open.
void Instala(ContextoSistema& ctx);

} // namespace DireitosFormularios
