-- Value and costs of a comma-separated list of project items (the items alone, not their
-- sub-trees; an id listed twice counts twice, one that names no item adds nothing): one row,
-- every value 0 when nothing matches. Each item counts its sheet's lines once, summed per kind
-- before they meet the item's final quantity. Raw material and outside services count only for
-- sheets whose customer does not supply them.
CREATE FUNCTION PEGA_VALORES_ID_PROORCS(p_id_proorcs text)
RETURNS TABLE (valor_total double precision, custo_pt double precision, custo_mp double precision,
               custo_tt double precision, custo_ag double precision, custo_in double precision)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(f.valorneg * o.quantfinal), 0),
           coalesce(sum(o.quantfinal * l.pt), 0),
           coalesce(sum(o.quantfinal * l.mp) FILTER (WHERE f.mpcli = 0), 0),
           coalesce(sum(o.quantfinal * l.tt) FILTER (WHERE f.tratcli = 0), 0),
           coalesce(sum(o.quantfinal * l.ag), 0),
           coalesce(sum(o.quantfinal * l.ins), 0)
    FROM SPLITTER_INT(p_id_proorcs) s
    JOIN cadprojetoorc o ON o.id_proorc = s.id
    LEFT JOIN cadficha f ON f.nrorc = o.nrorc
    LEFT JOIN LATERAL (
        SELECT sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'PT') AS pt,
               sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'MP') AS mp,
               sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'TT') AS tt,
               sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'AG') AS ag,
               sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'IN') AS ins
        FROM caditemorc i WHERE i.nrorc = o.nrorc) l ON true
$$;
