-- The latest project (above 0, with its header row) that holds a customer's drawing as a
-- product: a root item whose sheet has this customer and drawing. The whole drawing is
-- compared, without regard to case. Null when there is none.
CREATE FUNCTION GET_ULT_PROJ_PRODUTO(p_cliente integer, p_desenho text) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT max(o.id_projeto)
    FROM cadprojetoorc o
    JOIN cadficha f ON f.nrorc = o.nrorc
    JOIN cadprojeto p ON p.id_projeto = o.id_projeto
    WHERE o.id_projeto > 0 AND o.pai = 0
      AND f.cliente = p_cliente AND f.desenho = p_desenho::citext
$$;
