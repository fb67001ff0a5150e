-- Carries the quantities down the subtree of a position (quantity per unit of the parent times
-- the parent's quantity) and refreshes the times and released quantities of its sequences. The
-- sequences are refreshed after every quantity is written, so a parent's released quantity sees
-- its children's new quantities. With 0 pieces the setup cannot be spread: the time is the time
-- per piece.
CREATE FUNCTION PPOSICAO_ATUALIZA_QUANTIDADE(p_posicao integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_nrserv integer;
    v_hierarquia text;
BEGIN
    SELECT p.nrserv, lower(p.hierarquia::text) INTO v_nrserv, v_hierarquia FROM cadpos p WHERE p.auto = p_posicao;
    IF v_hierarquia IS NULL THEN
        RETURN;
    END IF;

    WITH RECURSIVE subarvore AS (
        SELECT p.auto, p.pai, p.qtdunit FROM cadpos p
        WHERE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia)
    ), quantidades AS (
        -- the tops of the walk take their parent's current quantity
        SELECT s.auto,
               CASE WHEN s.pai = 0 THEN s.qtdunit::numeric(18,6)
                    ELSE (s.qtdunit * coalesce((SELECT r.quant FROM cadpos r WHERE r.auto = s.pai), 1))::numeric(18,6)
               END AS quant
        FROM subarvore s
        WHERE NOT EXISTS (SELECT 1 FROM subarvore x WHERE x.auto = s.pai)
        UNION ALL
        SELECT s.auto, (s.qtdunit::numeric(18,6) * q.quant)::numeric(18,6)
        FROM subarvore s JOIN quantidades q ON s.pai = q.auto
    )
    UPDATE cadpos SET quant = q.quant FROM quantidades q WHERE cadpos.auto = q.auto;

    UPDATE cadseq SET tempo = round((CASE WHEN p.quant = 0 THEN cadseq.tempounitario
                                          ELSE cadseq.tempopreparo / p.quant + cadseq.tempounitario END)::double precision, 3),
                      qtdliberada = get_qtd_liberada_programa(cadseq.auto)
    FROM cadpos p
    WHERE p.auto = cadseq.posicao AND p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia);
END
$$;
