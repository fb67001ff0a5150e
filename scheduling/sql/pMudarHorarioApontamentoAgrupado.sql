-- Shares a corrected time window out among the executions of a grouped booking: laid end to end
-- in key order, each as long as its share of the planned time (pieces times minutes a piece plus
-- an equal part of the group's setup), in whole seconds; the last one ends at the window's end.
-- Executions on a missing workstation keep their times. A missing setup, time per piece or
-- quantity counts 0, so one gap never blanks the whole window. One statement rewrites them all.
CREATE FUNCTION pMudarHorarioApontamentoAgrupado(p_autoexeagru integer, p_inicio timestamp, p_fim timestamp)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_inicio IS NULL OR p_fim IS NULL THEN
        RAISE EXCEPTION 'Informe o início e o fim do apontamento agrupado.' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    IF p_fim < p_inicio THEN
        RAISE EXCEPTION 'O fim do apontamento agrupado (%) é anterior ao início (%).', p_fim, p_inicio
            USING ERRCODE = 'invalid_parameter_value';
    END IF;

    WITH membros AS (
        SELECT e.auto, e.programa, e.quant AS quant_exe, p.quant AS quant_pos, s.autoagru,
               row_number() OVER (ORDER BY e.auto) AS n,
               coalesce(s.tempopreparo, 0)::numeric AS preparo,
               -- 0 minutes a piece counts a little, so the member still gets its time
               CASE WHEN coalesce(s.tempounitario, 0) = 0 THEN 0.017 ELSE s.tempounitario::numeric END AS porpeca
        FROM cadexe e
        LEFT JOIN cadseq s ON s.auto = e.programa
        LEFT JOIN cadpos p ON p.auto = s.posicao
        WHERE e.autoexeagru = p_autoexeagru
    ), regra AS (
        SELECT coalesce(bool_or(m.quant_exe > 0), false) AS propria, count(*) AS total,
               (SELECT m1.autoagru FROM membros m1 ORDER BY m1.n LIMIT 1) AS grupo
        FROM membros m
    ), lista AS (
        SELECT m.auto, m.programa, m.n, m.preparo, m.porpeca,
               coalesce(CASE WHEN r.propria THEN m.quant_exe ELSE m.quant_pos END, 0)::numeric(18,6) AS quant
        FROM membros m, regra r
    ), preparo AS (
        SELECT coalesce((SELECT l.preparo FROM lista l WHERE l.programa = r.grupo ORDER BY l.n LIMIT 1),
                        (SELECT min(l.preparo) FROM lista l)) AS s,
               r.total
        FROM regra r
    ), razao AS (
        SELECT x.s / x.total AS parte,
               CASE WHEN t.planejado = 0 THEN 0 ELSE (datediff('s', p_inicio, p_fim) / 60.0) / t.planejado END AS r
        FROM preparo x,
             LATERAL (SELECT coalesce(sum(l.porpeca * l.quant), 0) + x.s AS planejado FROM lista l) t
        WHERE x.total > 0
    ), tempos AS (
        SELECT l.auto, l.n,
               -- each length added in whole seconds, the fraction dropped
               sum(trunc((l.porpeca * l.quant + z.parte) * z.r * 60)) OVER (ORDER BY l.n) AS ate_fim,
               trunc((l.porpeca * l.quant + z.parte) * z.r * 60) AS duracao
        FROM lista l, razao z
    ), novos AS (
        SELECT t.auto,
               p_inicio + (t.ate_fim - t.duracao) * interval '1 second' AS inicio,
               CASE WHEN t.n = max(t.n) OVER () THEN p_fim ELSE p_inicio + t.ate_fim * interval '1 second' END AS fim
        FROM tempos t
    )
    UPDATE cadexe SET data = date_trunc('day', v.inicio), inicio = v.inicio, fim = v.fim, corrigido = 1
    FROM novos v
    WHERE cadexe.auto = v.auto AND EXISTS (SELECT 1 FROM cadposto t WHERE t.codigo = cadexe.posto);
END
$$;
