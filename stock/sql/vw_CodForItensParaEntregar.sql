-- Suppliers with a representative's e-mail whose released, not yet received purchase orders have
-- a product line due in exactly three days and not wholly received on incoming invoices.
CREATE VIEW vw_CodForItensParaEntregar AS
SELECT DISTINCT f.codigo, f.emailrepre
  FROM cadpedcom pc
  JOIN cadcom c ON c.nrped = pc.nrped
  JOIN cadfor f ON f.codigo = pc.fornec
  JOIN cadpro p ON p.codigo = c.produto
 WHERE pc.recebeu = 0 AND pc.liberado <> 0 AND coalesce(f.emailrepre, '') <> ''
   AND c.quant <> coalesce((SELECT sum(n.quantida) FROM cadnfei n WHERE n.autocadcom = c.auto), 0)
   AND c.dtentr::date = current_date + 3;
