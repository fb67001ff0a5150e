-- Appends a standard routing after the last operation of a technical sheet (p_modoficha 1,
-- p_codigo the sheet) or after the last sequence of a position (0, the position's key), item by
-- item in routing order, keeping the gaps of the items' order. Items on a missing workstation
-- are skipped. An unknown sheet or position is refused; any error leaves nothing appended.
CREATE FUNCTION pInsereSeqPdr(p_modoficha integer, p_codigo integer, p_id_cadseqpdr integer,
                              p_qtdpc double precision) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    intervalo integer;
    ultimo double precision;
    v_nrserv integer;
    v_responsavel integer;
BEGIN
    IF p_modoficha = 1 THEN
        IF NOT EXISTS (SELECT 1 FROM cadficha f WHERE f.nrorc = p_codigo) THEN
            RAISE EXCEPTION 'Ficha técnica % não encontrada: o roteiro padrão não foi inserido.', coalesce(p_codigo::text, 'nula');
        END IF;
        intervalo := greatest(coalesce((SELECT min(t.intervalopostosficha) FROM cadpartez t), 1), 1);
        SELECT coalesce(max(i.par10), 0) INTO ultimo FROM caditemorc i WHERE i.nrorc = p_codigo AND i.tipo = 'PT';
        INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par10)
        SELECT p_codigo, 'PT', r.posto, coalesce(t.setup, 0), p_qtdpc, 1, 1, 0, 0, 0, ultimo + r.ordem * intervalo
        FROM cadseqpdritem r
        JOIN cadposto t ON t.codigo = r.posto
        WHERE r.id_cadseqpdr = p_id_cadseqpdr
        ORDER BY r.ordem;
    ELSE
        SELECT p.nrserv, o.responsavel INTO v_nrserv, v_responsavel
        FROM cadpos p LEFT JOIN cados o ON o.nrserv = p.nrserv
        WHERE p.auto = p_codigo;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Posição % não encontrada: o roteiro padrão não foi inserido.', coalesce(p_codigo::text, 'nula');
        END IF;
        intervalo := greatest(coalesce((SELECT min(t.intervalosequencia) FROM cadpartez t), 10), 1);
        SELECT coalesce(max(s.sequencia), 0) INTO ultimo FROM cadseq s WHERE s.posicao = p_codigo;
        INSERT INTO cadseq (nrserv, posicao, sequencia, posto, funcionario, data, status, prioridade,
                            tempopreparo, tempo, tempounitario)
        SELECT v_nrserv, p_codigo, ultimo + r.ordem * intervalo, r.posto, v_responsavel,
               date_trunc('day', localtimestamp(3)), 'BL', 4, coalesce(t.setup, 0), 0, 0
        FROM cadseqpdritem r
        JOIN cadposto t ON t.codigo = r.posto
        WHERE r.id_cadseqpdr = p_id_cadseqpdr
        ORDER BY r.ordem;
    END IF;
END
$$;
