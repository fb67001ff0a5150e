-- Every equipment with the customer of its active contract and its owner. An equipment has one
-- active contract link: a second one fails the query.
CREATE VIEW LISTA_EQUIP_CLIENTE_OUTSOURCING AS
SELECT e.id, e.ident, e.serie, e.modelo,
       (SELECT c.nomecli FROM cadcontratoequip ce
                 JOIN cadcontrato ct ON ct.id = ce.idcadcontrato
                 JOIN cadcli c ON c.codicli = ct.codcli
                WHERE ce.idcadequip = e.id AND coalesce(ce.inativo, 0) = 0 AND coalesce(ct.status, 0) <> 4) AS cliente,
       (SELECT c.fantasia FROM cadcontratoequip ce
                 JOIN cadcontrato ct ON ct.id = ce.idcadcontrato
                 JOIN cadcli c ON c.codicli = ct.codcli
                WHERE ce.idcadequip = e.id AND coalesce(ce.inativo, 0) = 0 AND coalesce(ct.status, 0) <> 4) AS clientefantasia,
       (SELECT c.nomecli FROM cadcli c WHERE c.codicli = e.codcli) AS proprietario
  FROM cadequipamento e;
