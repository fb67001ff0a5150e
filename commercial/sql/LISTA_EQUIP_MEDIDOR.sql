-- Every meter of every equipment, with the customer of the equipment's active contract (empty
-- when none). An equipment has one active contract link: a second one fails the query.
CREATE VIEW LISTA_EQUIP_MEDIDOR AS
SELECT em.id,
       (e.ident || ' - ' || m.des)::citext AS id_des,
       coalesce((SELECT c.nomecli FROM cadcontratoequip ce
                 JOIN cadcontrato ct ON ct.id = ce.idcadcontrato
                 JOIN cadcli c ON c.codicli = ct.codcli
                WHERE ce.idcadequip = e.id AND coalesce(ce.inativo, 0) = 0 AND coalesce(ct.status, 0) <> 4), ''::citext) AS cliente
  FROM cadequipmedidor em
  JOIN cadequipamento e ON e.id = em.idcadequipamento
  JOIN cadmedidor m ON m.id = em.idcadmedidor;
