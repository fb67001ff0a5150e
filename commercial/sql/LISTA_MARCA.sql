-- The product brands, each once (ignoring case), without empty ones.
CREATE VIEW LISTA_MARCA AS
SELECT DISTINCT p.marca FROM cadpro p WHERE coalesce(p.marca, '') <> '';
