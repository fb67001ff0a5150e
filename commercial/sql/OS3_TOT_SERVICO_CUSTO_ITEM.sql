-- The service cost of service-order line p_auto: a bought-in service costs its PreCus; an own
-- service its whole hours and minutes of work (as GET_TEMPO writes them, seconds dropped) at
-- PreCus an hour, an end at or before the start crossing midnight; a part 0. Null when the line
-- does not exist or an own service has no start or end time.
CREATE FUNCTION OS3_TOT_SERVICO_CUSTO_ITEM(p_auto double precision DEFAULT 0) RETURNS double precision
LANGUAGE sql STABLE
RETURN (SELECT CASE WHEN s.tipo <> 'S' OR s.tipo IS NULL THEN 0
                    WHEN coalesce(s.servicoterc, 0) <> 0 THEN s.precus
                    ELSE substr(t.tempo, 1, 2)::integer * s.precus + substr(t.tempo, 4, 2)::integer * s.precus / 60 END
          FROM cadpedsev s
         CROSS JOIN LATERAL (
               SELECT get_tempo(CASE WHEN s.horafim > s.horaini THEN datediff('second', s.horaini, s.horafim)
                                     ELSE datediff('second', s.horaini, date_trunc('day', s.horaini) + interval '1 day')
                                          + datediff('second', date_trunc('day', s.horafim), s.horafim) END)::text AS tempo) t
         WHERE s.auto = p_auto);
