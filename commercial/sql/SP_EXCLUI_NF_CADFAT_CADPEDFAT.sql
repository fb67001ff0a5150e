-- Removes a billing document that will not become an invoice: marked deleted, its lines done
-- and without grouping rows, its checking records and advances detached. 1, or 0 after an error.
CREATE FUNCTION SP_EXCLUI_NF_CADFAT_CADPEDFAT(p_nrfat double precision)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        UPDATE cadfat f SET excluido = 1 WHERE f.nrfat = p_nrfat;
        UPDATE cadpedfat f SET sit = 1 WHERE f.nrfat = p_nrfat;
        DELETE FROM cadagruitemnf a
         WHERE a.tipo = 'CADPEDFAT' AND a.auto IN (SELECT f.auto FROM cadpedfat f WHERE f.nrfat = p_nrfat);
        UPDATE cadpedvenconf c SET idcadfat = NULL, idcadnotdad = NULL WHERE c.idcadfat = p_nrfat;
        UPDATE cadconrec c SET autocadfatadiantamento = NULL WHERE c.autocadfatadiantamento = p_nrfat;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
