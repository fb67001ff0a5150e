-- 1 when the position has a sequence on an outside-service workstation.
CREATE FUNCTION Get_Tem_Tratamento_Posicao(p_posicao integer) RETURNS smallint
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM cadseq s
                             JOIN cadposto t ON t.codigo = s.posto
                             JOIN cadgrumaq g ON g.codigo = t.tipo
                             WHERE s.posicao = p_posicao AND g.tipo = 3)
                THEN 1 ELSE 0 END::smallint
$$;
