#pragma once

// The numbering as the procedure was first written: scan the ranked list, number the first entry
// whose parent is numbered, start the scan again. The reference the set-based procedure must match.
inline const char* const kReferenciaMontaHierarquia = R"SQL(
CREATE OR REPLACE FUNCTION pg_temp.ref_monta_hierarquia(p_nrserv integer, p_ordem integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    autos integer[];
    pais integer[];
    caminhos text[];
    numerado boolean[];
    n integer;
    w integer;
    i integer;
    j integer;
    k integer;
    pai_idx integer;
BEGIN
    UPDATE cadpos SET hierarquia = NULL,
                      pai = (SELECT r.auto FROM cadpos r WHERE r.nrserv = p_nrserv AND r.pai = 0)
    WHERE cadpos.nrserv = p_nrserv AND cadpos.pai <> 0
      AND NOT EXISTS (SELECT 1 FROM cadpos q WHERE q.auto = cadpos.pai AND q.nrserv = p_nrserv);
    IF p_ordem = 1 THEN
        SELECT array_agg(auto ORDER BY lower(hierarquia::text) COLLATE "C" NULLS FIRST, bruta NULLS FIRST, auto),
               array_agg(pai ORDER BY lower(hierarquia::text) COLLATE "C" NULLS FIRST, bruta NULLS FIRST, auto)
        INTO autos, pais FROM cadpos WHERE nrserv = p_nrserv;
    ELSIF p_ordem = 2 THEN
        SELECT array_agg(auto ORDER BY auto), array_agg(pai ORDER BY auto) INTO autos, pais
        FROM cadpos WHERE nrserv = p_nrserv;
    ELSE
        SELECT array_agg(auto ORDER BY bruta NULLS FIRST, auto), array_agg(pai ORDER BY bruta NULLS FIRST, auto)
        INTO autos, pais FROM cadpos WHERE nrserv = p_nrserv;
    END IF;
    n := coalesce(array_length(autos, 1), 0);
    SELECT length(max(c)::text) INTO w FROM (SELECT count(*) AS c FROM cadpos WHERE nrserv = p_nrserv GROUP BY pai) x;
    numerado := array_fill(false, ARRAY[n]);
    caminhos := array_fill(NULL::text, ARRAY[n]);
    i := NULL;
    FOR j IN 1..n LOOP
        IF pais[j] = 0 THEN i := j; EXIT; END IF;
    END LOOP;
    WHILE i IS NOT NULL AND i <= n LOOP
        IF numerado[i] THEN
            i := i + 1;
            CONTINUE;
        END IF;
        pai_idx := NULL;
        IF pais[i] <> 0 THEN
            pai_idx := array_position(autos, pais[i]);
        END IF;
        IF pais[i] = 0 OR (pai_idx IS NOT NULL AND numerado[pai_idx]) THEN
            k := 1;
            FOR j IN 1..n LOOP
                IF numerado[j] AND pais[j] = pais[i] THEN k := k + 1; END IF;
            END LOOP;
            IF pais[i] = 0 THEN
                caminhos[i] := formata_zero(k, w);
            ELSE
                caminhos[i] := caminhos[pai_idx] || '.' || formata_zero(k, w);
            END IF;
            numerado[i] := true;
            i := NULL;
            FOR j IN 1..n LOOP
                IF NOT numerado[j] THEN i := j; EXIT; END IF;
            END LOOP;
        ELSE
            i := i + 1;
        END IF;
    END LOOP;
    FOR j IN 1..n LOOP
        IF numerado[j] THEN
            UPDATE cadpos SET hierarquia = caminhos[j] WHERE auto = autos[j] AND coalesce(hierarquia, '') <> caminhos[j];
        END IF;
    END LOOP;
    UPDATE cadpos SET etapa = pega_filhos_posicao(p_nrserv, hierarquia)
                              / (len((SELECT r.hierarquia FROM cadpos r WHERE r.nrserv = p_nrserv AND r.pai = 0)) + 1)
    WHERE nrserv = p_nrserv;
END
$$;
)SQL";
