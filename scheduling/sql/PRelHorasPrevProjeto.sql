-- Forecast hours per workstation for a list of project items (keys separated by ","): for every workstation of the machine groups the
-- new work needs, the new work's hours beside the hours due, planned, the capacity over the period
-- and what is left, rounded to one decimal, with sums per machine group.
CREATE FUNCTION PRelHorasPrevProjeto(p_id_proorcs text, p_inicial timestamp, p_dataentrega timestamp)
RETURNS TABLE (GrupoMaquina citext, Codigo citext, Descricao citext, HorasProjeto numeric(18,1), AEntregar numeric(18,1),
               Programado numeric(18,1), Capacidade numeric(18,1), Disponivel numeric(18,1), TotalHoras numeric(18,1),
               HorasProjetoGrupo numeric(18,1), AEntregarGrupo numeric(18,1), ProgramadoGrupo numeric(18,1),
               CapacidadeGrupo numeric(18,1), DisponivelGrupo numeric(18,1), TotalHorasGrupo numeric(18,1))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH novas AS (
        -- project items: final quantity times minutes a piece, no setup
        SELECT i.par1 AS posto, round(sum(o.quantfinal * i.par6 / 60)::double precision, 1) AS horas
        FROM splitter_int(p_id_proorcs) l
        JOIN cadprojetoorc o ON o.id_proorc = l.id
        JOIN caditemorc i ON i.nrorc = o.nrorc AND i.tipo = 'PT'
        GROUP BY i.par1
    ), linhas AS (
        SELECT g.codigo AS grupo, g.descricao AS grupo_descricao, t.codigo, t.descricao,
               coalesce(n.horas, 0)::numeric(18,1) AS novas,
               round(h.aentregar, 1)::numeric(18,1) AS aentregar,
               round(h.programado, 1)::numeric(18,1) AS programado,
               round(h.capacidade, 1)::numeric(18,1) AS capacidade,
               round(h.capacidade - greatest(h.programado, h.aentregar) - coalesce(n.horas, 0), 1)::numeric(18,1) AS disponivel,
               (datediff('hh', p_inicial, p_dataentrega) + 24)::numeric(18,1) AS totalhoras
        FROM cadposto t
        JOIN cadgrumaq g ON g.codigo = t.tipo
        LEFT JOIN novas n ON n.posto = t.codigo
        CROSS JOIN LATERAL vk_horas_posto(t.codigo, t.horas, p_inicial, p_dataentrega) h
        WHERE t.inativo = 0 AND t.cargamaquina = 0
          AND t.tipo IN (SELECT u.tipo FROM cadposto u JOIN novas x ON x.posto = u.codigo)
    )
    SELECT l.grupo_descricao, l.codigo, l.descricao, l.novas, l.aentregar, l.programado, l.capacidade, l.disponivel,
           l.totalhoras, sum(l.novas) OVER w, sum(l.aentregar) OVER w, sum(l.programado) OVER w, sum(l.capacidade) OVER w,
           sum(l.disponivel) OVER w, sum(l.totalhoras) OVER w
    FROM linhas l
    WINDOW w AS (PARTITION BY l.grupo)
    ORDER BY l.grupo_descricao, l.grupo, l.descricao, l.codigo;
END
$$;
