-- The unit cost of a sheet: every line's Par7 already is its cost for one unit of the product.
-- Raw material and outside services count only when the customer does not supply them (a null
-- flag counts as 0); without a sheet row there are no flags, so only PT, AG and IN add up.
-- PL/pgSQL keeps the statement's plan for the session: the project-item functions call this
-- once per item of a sub-tree.
CREATE FUNCTION GET_CUSTO_FICHA(p_nrorc integer) RETURNS double precision
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RETURN (SELECT coalesce(sum(i.par7) FILTER (WHERE i.tipo IN ('PT', 'AG', 'IN')
                                        OR (i.tipo = 'MP' AND f.mpcli = 0)
                                        OR (i.tipo = 'TT' AND f.tratcli = 0)), 0)
    FROM caditemorc i
    LEFT JOIN (SELECT coalesce(c.mpcli, 0) AS mpcli, coalesce(c.tratcli, 0) AS tratcli
               FROM cadficha c WHERE c.nrorc = p_nrorc) f ON true
    WHERE i.nrorc = p_nrorc);
END
$$;
