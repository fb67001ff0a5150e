-- Programmed hours per workstation in a period, optionally of one company: due, planned,
-- capacity and what is left, rounded to one decimal, with sums per machine group (of the rounded
-- row values). A workstation with no company is never listed.
CREATE FUNCTION PRelHorasProgramadasPosto(p_inicial timestamp, p_fim timestamp, p_empresa integer DEFAULT NULL)
RETURNS TABLE (GrupoMaquina citext, Codigo citext, Descricao citext, AEntregar numeric(18,1), Programado numeric(18,1),
               Capacidade numeric(18,1), Disponivel numeric(18,1), TotalHoras numeric(18,1),
               AEntregarGrupo numeric(18,1), ProgramadoGrupo numeric(18,1), CapacidadeGrupo numeric(18,1),
               DisponivelGrupo numeric(18,1), TotalHorasGrupo numeric(18,1))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH linhas AS (
        SELECT g.codigo AS grupo, g.descricao AS grupo_descricao, t.codigo, t.descricao,
               round(h.aentregar, 1)::numeric(18,1) AS aentregar,
               round(h.programado, 1)::numeric(18,1) AS programado,
               round(h.capacidade, 1)::numeric(18,1) AS capacidade,
               round(h.capacidade - greatest(h.programado, h.aentregar), 1)::numeric(18,1) AS disponivel,
               (datediff('hh', p_inicial, p_fim) + 24)::numeric(18,1) AS totalhoras
        FROM cadposto t
        JOIN cadgrumaq g ON g.codigo = t.tipo
        CROSS JOIN LATERAL vk_horas_posto(t.codigo, t.horas, p_inicial, p_fim) h
        WHERE t.inativo = 0 AND t.cargamaquina = 0 AND t.empresa = coalesce(p_empresa, t.empresa)
    )
    SELECT l.grupo_descricao, l.codigo, l.descricao, l.aentregar, l.programado, l.capacidade, l.disponivel, l.totalhoras,
           sum(l.aentregar) OVER w, sum(l.programado) OVER w, sum(l.capacidade) OVER w, sum(l.disponivel) OVER w,
           sum(l.totalhoras) OVER w
    FROM linhas l
    WINDOW w AS (PARTITION BY l.grupo)
    ORDER BY l.grupo_descricao, l.grupo, l.codigo;
END
$$;
