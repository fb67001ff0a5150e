-- Purchase prices of products by supplier: every supplier price row, and each product whose
-- default supplier has no price row, at its cost price.
CREATE VIEW LISTA_PRODUTOS_COMPRA AS
SELECT p.codigo, p.ref, p.descricao, f.unit AS preco, f.codfor, p.tipoproduto, f.obs::text AS obs,
       f.vlrdolar::integer AS tipovlr, p.marca, p.inativo
  FROM cadprofor f JOIN cadpro p ON p.codigo = f.codpro
UNION ALL
SELECT p.codigo, p.ref, p.descricao, p.precus, p.fornec, p.tipoproduto, ''::text, 0, p.marca, p.inativo
  FROM cadpro p
 WHERE NOT EXISTS (SELECT 1 FROM cadprofor f WHERE f.codpro = p.codigo AND f.codfor = p.fornec);
