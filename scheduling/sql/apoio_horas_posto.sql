-- The hours of one workstation in a period, as the hour reports count them: capacity (the
-- calendar's hours on its days, the workstation's daily hours on the others), open hours planned
-- inside the period and open hours due by its end (pieces still to make times minutes a piece).
-- PL/pgSQL: it calls GET_QTD_APONTADA_PROGRAMA, which is created after the reports.
CREATE OR REPLACE FUNCTION vk_horas_posto(p_posto text, p_horas double precision, p_inicial timestamp,
                                          p_fim timestamp, OUT capacidade double precision,
                                          OUT programado double precision, OUT aentregar double precision)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    dias integer := datediff('day', p_inicial, p_fim) + 1;
    n integer;
    calendario double precision;
BEGIN
    SELECT count(*), sum(coalesce(c.tempo, p_horas)) INTO n, calendario
    FROM cadcale c WHERE c.posto = p_posto AND c.data BETWEEN p_inicial AND p_fim;
    IF n = 0 THEN
        capacidade := dias * p_horas;
    ELSE
        capacidade := (dias - n) * p_horas + calendario;
    END IF;
    SELECT coalesce(sum(s.tempo * (p.quant - get_qtd_apontada_programa(s.auto)) / 60), 0) INTO programado
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    JOIN cados o ON o.nrserv = p.nrserv
    WHERE s.posto = p_posto AND s.data BETWEEN p_inicial AND p_fim AND o.situacao = 1 AND s.concluido = 0;
    SELECT coalesce(sum(s.tempo * (p.quant - get_qtd_apontada_programa(s.auto)) / 60), 0) INTO aentregar
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    JOIN cados o ON o.nrserv = p.nrserv
    WHERE s.posto = p_posto AND s.concluido = 0 AND o.situacao IN (0, 1) AND o.dtentr <= p_fim;
END
$$;
