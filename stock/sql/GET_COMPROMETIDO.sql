-- Customer demand plus material committed to open service orders.
CREATE FUNCTION GET_COMPROMETIDO(p_produto text) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT GET_COMPROMETIDO_PEDVEN(p_produto) + GET_COMPROMETIDO_TORNAVO(p_produto)
$$;
