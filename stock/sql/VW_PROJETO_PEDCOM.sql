-- The material and aggregate lines of the sheets of every project node, with the line's cost
-- times the node's final quantity, numbered in the order of project and node hierarchy.
CREATE VIEW VW_PROJETO_PEDCOM AS
SELECT row_number() OVER (ORDER BY n.id_projeto, n.hierarquia, i.auto) AS row, n.id_projeto, n.id_proorc, i.auto,
       n.hierarquia, n.nrorc AS ficha, f.desenho, p.codigo, p.descricao, i.par7 * n.quantfinal AS custo
  FROM cadprojetoorc n
  JOIN caditemorc i ON i.nrorc = n.nrorc AND lower(i.tipo::text) IN ('mp', 'ag')
  JOIN cadpro p ON p.codigo = i.par1
  LEFT JOIN cadficha f ON f.nrorc = n.nrorc;
