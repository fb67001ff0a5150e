#pragma once
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class ContextoSistema;
class InterpretadorVB;
class MotorJS;
class ObjetoVB;
class QObject;
class QWidget;

// The user-script host: a screen creates one, exposes its objects under fixed names, runs the
// script stored in CadScript for a hook id and reads the answers the script left in them.
// Linguagem 0 runs VBScript on our interpreter, any other value JScript; the sources come through
// one cache per process (60 seconds), which this program's own saves refresh at once.
class clsScript {
public:
    explicit clsScript(ContextoSistema* contexto);
    ~clsScript();
    clsScript(const clsScript&) = delete;
    clsScript& operator=(const clsScript&) = delete;

    // Exposes an object under a name; the script reaches its members through that name.
    void Add(QObject* Objeto, const QString& NomeObjeto);
    void Add(std::shared_ptr<ObjetoVB> Objeto, const QString& NomeObjeto);
    // Exposes the screen under its own name, its members and controls also as global names.
    void AddTela(QWidget& Tela);
    // The window that owns the dialogs a script opens.
    void Define_hWnd(QWidget* Janela);
    QWidget* Janela() const { return m_janela.data(); }

    // Runs the stored script of the hook: true when it ran without error (also when there is
    // none), false after the error box.
    bool ExecutaScript(qint32 ID_Script);
    // The source of the hook through the cache; empty when none.
    QString getScript(qint32 ID_Script);
    // Inserts or replaces the stored source; true when it was written (the cache then holds it).
    bool SalvaScript(qint32 ID_Script, const QString& CodigoFonte);
    // What another writer of CadScript (the installer's seeds) stored, put into the cache.
    void GuardaNoCache(qint32 ID_Script, const QString& CodigoFonte);
    // Deletes the stored row; the cache entry stays as it is.
    bool DeletaScript(qint32 ID_Script);
    // The catalogue's description; empty for an id neither listed nor above 99999.
    QString getDescricaoScript(qint32 ID_Script);
    // Forgets every exposed object and all code run so far.
    void Reseta();

    qint32 Linguagem() const { return m_linguagem; }
    void setLinguagem(qint32 Linguagem);
    // Milliseconds a run may take; -1 without limit.
    qint32 TimeOut = 180000;
    bool ResetaScriptAposExecutar = true;

    // The key of a hook's cache entry ("K550").
    static QString ChaveCache(qint32 ID_Script) { return QStringLiteral("K") + QString::number(ID_Script); }

private:
    struct Exposto {
        QString nome;
        std::shared_ptr<ObjetoVB> objeto;
        QPointer<QObject> qobjeto;
        bool globais = false;
    };
    void CriaMotor();
    void Expoe(const Exposto& e);

    ContextoSistema& m_ctx;
    qint32 m_linguagem = 0;
    std::unique_ptr<InterpretadorVB> m_vb;
    std::unique_ptr<MotorJS> m_js;
    std::vector<Exposto> m_expostos;
    QPointer<QWidget> m_janela;
};
