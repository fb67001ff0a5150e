-- The service groups, each once (ignoring case), without empty ones.
CREATE VIEW LISTA_GRUPOSERV AS
SELECT DISTINCT s.gruposerv FROM cadserv s WHERE coalesce(s.gruposerv, '') <> '';
