-- Plans the open sequences of one order on the server, each one working day of its own
-- workstation before the next step of its position, the last step of a position before the
-- first step of its parent, the top position's last step before delivery; an outside operation
-- takes its treatment's lead time (else the general one) in working days. Not before the order's
-- minimum start date, which is worked out once when it is null. The reads inside the loop see
-- the dates the loop has already written.
CREATE FUNCTION pDefineDataSequencias(p_nrserv integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    diatt double precision;
    diasinicio integer;
    hoje timestamp := getdate();
    minimo timestamp;
    dataos timestamp;
    entrega timestamp;
    dia timestamp;
    contados integer;
    dias double precision;
    linha record;
BEGIN
    SELECT diasleadtimett, reprogramarsequenciadiasinicio INTO diatt, diasinicio FROM cadpartez LIMIT 1;
    SELECT datainiciominimo, data, dtentr INTO minimo, dataos, entrega FROM cados WHERE nrserv = p_nrserv;

    IF minimo IS NULL THEN
        IF diasinicio = 0 THEN
            minimo := hoje;
        ELSE
            IF NOT EXISTS (SELECT 1 FROM cadseq WHERE nrserv = p_nrserv) THEN
                RETURN;
            END IF;
            -- a day counts when at least one of the order's workstations works
            minimo := dataos;
            contados := 0;
            WHILE contados < diasinicio AND minimo < entrega LOOP
                minimo := minimo + interval '1 day';
                IF (SELECT max(coalesce((SELECT min(c.tempo) FROM cadcale c
                                         WHERE c.posto = t.codigo AND c.data = minimo), t.horas))
                    FROM cadseq s JOIN cadposto t ON t.codigo = s.posto
                    WHERE s.nrserv = p_nrserv) > 0 THEN
                    contados := contados + 1;
                END IF;
            END LOOP;
        END IF;
        UPDATE cados SET datainiciominimo = minimo WHERE nrserv = p_nrserv;
    END IF;

    IF entrega <= hoje THEN
        UPDATE cadseq SET data = hoje WHERE nrserv = p_nrserv;
        RETURN;
    END IF;
    IF minimo < hoje THEN
        minimo := hoje;
    END IF;

    FOR linha IN
        SELECT p.posicao, p.pai, s.auto, s.sequencia, s.posto::citext AS posto,
               (CASE WHEN g.tipo = 3 THEN 1 ELSE 0 END) AS externo, s.codtrat
        FROM cadseq s
        JOIN cadpos p ON p.auto = s.posicao
        JOIN cadposto t ON t.codigo = s.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE s.nrserv = p_nrserv AND s.concluido = 0
        ORDER BY p.hierarquia, s.sequencia DESC, s.auto
    LOOP
        dia := (SELECT n.data FROM cadseq n WHERE n.posicao = linha.posicao AND n.sequencia > linha.sequencia
                ORDER BY n.sequencia, n.auto LIMIT 1);
        IF dia IS NULL THEN
            dia := (SELECT n.data FROM cadseq n WHERE n.posicao = linha.pai ORDER BY n.sequencia, n.auto LIMIT 1);
        END IF;
        IF dia IS NULL THEN
            dia := entrega;
        END IF;

        IF linha.externo = 1 THEN
            dias := (SELECT r.leadtime FROM cadtrat r WHERE r.codigo = linha.codtrat LIMIT 1);
            IF dias IS NULL OR dias <= 0 THEN
                dias := diatt;
            END IF;
        ELSE
            dias := 1;
        END IF;

        contados := 0;
        WHILE contados < dias LOOP
            dia := dia - interval '1 day';
            IF dia <= minimo THEN
                dia := minimo;
                EXIT;
            END IF;
            IF coalesce((SELECT min(c.tempo) FROM cadcale c WHERE c.posto = linha.posto AND c.data = dia),
                        (SELECT t.horas FROM cadposto t WHERE t.codigo = linha.posto LIMIT 1)) > 0 THEN
                contados := contados + 1;
            END IF;
        END LOOP;

        UPDATE cadseq SET data = dia WHERE auto = linha.auto;
    END LOOP;
END
$$;
