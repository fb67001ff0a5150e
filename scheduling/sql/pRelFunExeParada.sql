-- The employee productivity report's rows for one company and period: each finished execution
-- and each booked stop, with the working minutes of the employee's shift on that weekday (the
-- first interval of the shift starting that weekday, its break left out). The shift codes are
-- compared as text, so one employee with a shift that is not a number does not fail the report.
CREATE FUNCTION pRelFunExeParada(p_empresa integer, p_inicio timestamp, p_fim timestamp)
RETURNS TABLE (CodFun integer, Funcionario citext, Data timestamp, TempoOperacional numeric(18,2), Inicio timestamp,
               Fim timestamp, Minutos integer, Parada smallint, Descricao citext)
LANGUAGE sql STABLE AS $$
    WITH linhas AS (
        SELECT f.codigo AS codfun, f.descricao AS funcionario, f.turno, e.data, e.inicio, e.fim, 0::smallint AS parada,
               t.descricao, e.auto AS chave
        FROM cadexe e
        JOIN cadfuntez f ON f.codigo = e.funcionario
        JOIN cadposto t ON t.codigo = e.posto
        WHERE e.executando = 0 AND e.data BETWEEN p_inicio AND p_fim AND f.empresa = p_empresa
        UNION ALL
        SELECT f.codigo, f.descricao, f.turno, x.data, x.inicio, x.fim, 1::smallint, a.descricao, x.auto
        FROM cadexeparada x
        JOIN cadfuntez f ON f.codigo = x.funcionario
        JOIN cadaponparada a ON a.auto = x.autoaponparada
        WHERE x.data BETWEEN p_inicio AND p_fim AND f.empresa = p_empresa
    )
    SELECT l.codfun, l.funcionario, l.data,
           (SELECT (datediff('mi', i.horainicio + i.diainicio * interval '1 day',
                             i.horainiciointervalo + i.diainiciointervalo * interval '1 day')
                    + datediff('mi', i.horafimintervalo + i.diafimintervalo * interval '1 day',
                               i.horafim + i.diafim * interval '1 day'))::numeric(18,2)
            FROM cadtur2item i
            WHERE i.turno::text = btrim(l.turno::text) AND i.diainicio = datepart('dw', l.data)
            ORDER BY i.auto
            LIMIT 1),
           l.inicio, l.fim, datediff('mi', l.inicio, l.fim), l.parada, l.descricao
    FROM linhas l
    ORDER BY l.codfun, l.data, l.inicio, l.parada, l.chave
$$;
