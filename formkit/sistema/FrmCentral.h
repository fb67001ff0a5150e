#pragma once
#include <QWidget>

class ContextoSistema;

// The support portal ("Central de Relacionamento YEM"): asks for the logged user's portal
// e-mail and password when they are not stored, keeps them on the user's CadUsu row (the password
// only as its MD5 digest, the form the portal reads), and opens the portal in the desktop's
// browser. There is no browser inside the program: the window closes once the portal is open.
class FrmCentral : public QWidget {
    Q_OBJECT
public:
    explicit FrmCentral(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The login data and the browser; false when the login data failed.
    bool Entra();
    // The portal's address for an e-mail and a digest.
    static QString EnderecoPortal(const ContextoSistema& ctx, const QString& email, const QString& digest);
    static bool EhDigest(const QString& texto);

protected:
    void showEvent(QShowEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    bool m_iniciado = false;
};
