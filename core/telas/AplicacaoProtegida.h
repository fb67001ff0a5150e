#pragma once
#include <QApplication>

class ContextoSistema;

// The program's application object. An exception that escapes an event handler (a value that
// overflows in a slot, a failure a handler did not catch) would end the program with everything
// the clerk had open: notify catches it, hands it to the central error report (TrataErro: the
// message, Util/Erro.txt, the main connection's open transaction rolled back) and the event loop
// goes on.
class AplicacaoProtegida : public QApplication {
public:
    AplicacaoProtegida(int& argc, char** argv);
    // The context whose dialog service and files the report uses (set once it exists).
    void DefineContexto(ContextoSistema* ctx) { m_ctx = ctx; }
    bool notify(QObject* receptor, QEvent* evento) override;

    // The handler's routine as the report names it: the window and the object, and the event
    // ("FrmFicha.CmdGravar (MouseButtonRelease)").
    static QString Rotina(const QObject* receptor, const QEvent* evento);

private:
    ContextoSistema* m_ctx = nullptr;
};
