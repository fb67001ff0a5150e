-- Replaces product code p_codproduto by p_novocodigo in every table that refers to it. Type 0
-- moves the product's own registers too and deletes the old product; any other type moves only
-- its movements and documents and leaves the old product with a note. The new product is the
-- caller's to create first. 1 done, 0 failed.
CREATE FUNCTION TrocaCodigoProduto(p_tipo integer, p_codproduto text, p_novocodigo text, p_usuario text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    antigo citext := p_codproduto;
    novo citext := p_novocodigo;
    usuario citext := p_usuario;
    id_usuario integer;
    cabecalho integer;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        -- each statement checks its keys: the references move before the old product goes
        UPDATE cadmovest x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadnfei x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadnotitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadpedorc x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadpedven x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadpedsev x SET produto = novo WHERE x.produto = antigo AND x.tipo = 'P';
        UPDATE cadcom x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadconsig x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadconven x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadcre x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadinfpro x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadkit x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadkit x SET produtobase = novo WHERE x.produtobase = antigo;
        UPDATE cadkitven x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadprotp x SET codigopro = novo WHERE x.codigopro = antigo;
        UPDATE cadcontaest x SET codigo = novo WHERE x.codigo = antigo;
        UPDATE cadppm x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadreqest x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadretrabalho x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadtpcli x SET produto = novo WHERE x.produto = antigo;
        UPDATE cadcamitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadsolicassistitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadsolicassist x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadsolicservitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadpesmov x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadquestproc x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadcontratoequipsup x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadequipamento x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadcontrato x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadcontrato x SET codpro2 = novo WHERE x.codpro2 = antigo;
        UPDATE cadasstecpro x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadprofci x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadsolreqmat x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadneccom x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadpedcotacaoitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadpedcotacaoforitem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE caditemorc x SET par1 = novo WHERE x.par1 = antigo AND x.tipo IN ('MP', 'AG', 'IN');
        UPDATE cadpos x SET mp = novo WHERE x.mp = antigo;
        UPDATE cadositem x SET codigo = novo WHERE x.codigo = antigo;
        UPDATE cadpeditem x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadficha x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadpos x SET codpro = novo WHERE x.codpro = antigo;
        UPDATE cadorctezitem x SET codpro = novo WHERE x.codpro = antigo;

        id_usuario := coalesce((SELECT u.id_usu FROM cadusu u WHERE u.inativo = 0 AND u.usunom = usuario
                                 ORDER BY u.id_usu LIMIT 1), 0);
        IF p_tipo = 0 THEN
            UPDATE cadesp x SET produto = novo WHERE x.produto = antigo;
            UPDATE cadprocessopro x SET codproduto = novo WHERE x.codproduto = antigo;
            UPDATE cadprocli x SET codpro = novo WHERE x.codpro = antigo;
            UPDATE cadprofor x SET codpro = novo WHERE x.codpro = antigo;
            UPDATE cadproun x SET codpro = novo WHERE x.codpro = antigo;
            UPDATE cadprocc x SET codpro = novo WHERE x.codpro = antigo;
            UPDATE cadprodun x SET codpro = novo WHERE x.codpro = antigo;
            UPDATE cadalt x SET ref = novo WHERE x.ref = antigo AND x.tela = 'FrmCadPro';
            SELECT l.codalt INTO cabecalho FROM cria_log(id_usuario, 'FrmCadPro', novo, 0) l;
            PERFORM addlog(cabecalho, 'Codigo', antigo, novo, 'Alterado o código do produto');
            DELETE FROM cadproemp x WHERE x.codigo = antigo;
            DELETE FROM cadpro x WHERE x.codigo = antigo;
        ELSE
            UPDATE cadpro x
               SET usuarioalt = left(p_usuario || ' - ' || vk_texto_data(localtimestamp(3)) || ' ' || coalesce(x.usuarioalt, ''), 255),
                   nome1 = left('MOV. PASSADAS P/ PROD: ' || p_novocodigo || ' ' || coalesce(x.nome1, ''), 255)
             WHERE x.codigo = antigo;
            SELECT l.codalt INTO cabecalho FROM cria_log(id_usuario, 'FrmCadPro', antigo, 0) l;
            PERFORM addlog(cabecalho, 'Codigo', antigo, novo, 'Mov. passadas p/ produto: ' || p_novocodigo);
        END IF;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
