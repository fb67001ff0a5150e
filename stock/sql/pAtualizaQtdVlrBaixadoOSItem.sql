-- The issued quantity and value of service-order material lines: of one order's lines, of one
-- line, or of every line when both are null. The moves that count are those booked against the
-- line (AutoPed is its Auto) of series and kind "tez" that are not transfers: exits less entries,
-- each at its unit value. A line without such moves gets 0. Runs in the caller's transaction.
CREATE FUNCTION pAtualizaQtdVlrBaixadoOSItem(NrServ integer DEFAULT NULL, AutoOSItem integer DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql AS $$
#variable_conflict use_column
BEGIN
    UPDATE cadositem i
    SET quantbaixada = coalesce(b.quant, 0), valorbaixado = coalesce(b.valor, 0)
    FROM cadositem s
    JOIN cadpos p ON p.auto = s.autopos
    LEFT JOIN LATERAL (
        SELECT sum(CASE WHEN coalesce(m.entrada, 0) = 0 THEN m.quant ELSE -m.quant END) AS quant,
               sum(coalesce(m.unit, 0) * CASE WHEN coalesce(m.entrada, 0) = 0 THEN m.quant ELSE -m.quant END) AS valor
        FROM cadmovest m
        WHERE m.autoped = s.auto AND lower(m.tipomov) = 'tez' AND lower(m.serie) = 'tez'
          AND coalesce(m.transferencia, 0) = 0
    ) b ON true
    WHERE i.auto = s.auto
      AND (pAtualizaQtdVlrBaixadoOSItem.NrServ IS NULL OR p.nrserv = pAtualizaQtdVlrBaixadoOSItem.NrServ)
      AND (pAtualizaQtdVlrBaixadoOSItem.AutoOSItem IS NULL OR s.auto = pAtualizaQtdVlrBaixadoOSItem.AutoOSItem);
END;
$$;
