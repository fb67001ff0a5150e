-- The quantity of a component held inside finished products in stock: for every project node
-- whose sheet describes the component, the balance of the project's finished products times
-- the node's quantity per unit of its root. PL/pgSQL, so the project function it calls may be
-- installed after it.
CREATE FUNCTION GET_SALDO_EM_PRODUTOACABADO(p_produto text) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN coalesce((
        SELECT sum(a.saldo * PEGA_QTD_UNIT_PROORC(n.id_proorc))
        FROM cadpro c
        JOIN cadficha f ON f.cliente = c.cliente AND f.desenho = c.ref
        JOIN cadprojetoorc n ON n.nrorc = f.nrorc
        JOIN cadpro a ON a.id_projeto = n.id_projeto AND a.tipoproduto = 3
        WHERE c.codigo = p_produto::citext), 0)::double precision;
END
$$;
