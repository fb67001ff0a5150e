-- Replaces unit p_unidade by p_novaunidade in the unit register and wherever it is used, and
-- logs the change against the register's row p_id_unidade. 1 done, 0 failed.
CREATE FUNCTION TrocaUnidade(p_id_unidade integer, p_unidade text, p_novaunidade text, p_usuario text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    antiga citext := p_unidade;
    usuario citext := p_usuario;
    id_usuario integer;
    cabecalho integer;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        UPDATE cadunidade x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadpro x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadproun x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadmovest x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadpos x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadtrat x SET unidade = p_novaunidade WHERE x.unidade = antiga;
        UPDATE cadpedfat x SET uninf = p_novaunidade WHERE x.uninf = antiga;
        UPDATE cadnotitemt x SET uninf = p_novaunidade WHERE x.uninf = antiga;
        UPDATE cadnotitem x SET uninf = p_novaunidade WHERE x.uninf = antiga;
        UPDATE cadpedfat x SET unimed = p_novaunidade WHERE x.unimed = antiga;
        UPDATE cadnotitemt x SET unimed = p_novaunidade WHERE x.unimed = antiga;
        UPDATE cadnotitem x SET unimed = p_novaunidade WHERE x.unimed = antiga;
        UPDATE cadcom x SET un = p_novaunidade WHERE x.un = antiga;
        UPDATE cadnfei x SET inimed = p_novaunidade WHERE x.inimed = antiga;
        UPDATE cadnfei x SET uninf = p_novaunidade WHERE x.uninf = antiga;
        id_usuario := coalesce((SELECT u.id_usu FROM cadusu u WHERE u.usunom = usuario ORDER BY u.id_usu LIMIT 1), 0);
        SELECT l.codalt INTO cabecalho FROM cria_log(id_usuario, 'FrmCadUnidade', p_id_unidade::text, 0) l;
        PERFORM addlog(cabecalho, 'Unidade', p_unidade, p_novaunidade, 'Alterada a Unidade');
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
