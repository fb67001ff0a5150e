-- Material still to be consumed by open service orders (never the default raw material): the
-- total of vk_soma_ordem, the lines' terms summed in their physical order, the order a scan of
-- the lines gives, whatever the plan.
CREATE FUNCTION GET_COMPROMETIDO_TORNAVO(p_produto text) RETURNS double precision
LANGUAGE sql STABLE
AS $$
    SELECT s.total FROM vk_soma_ordem(p_produto) s
$$;
