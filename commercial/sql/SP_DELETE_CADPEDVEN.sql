-- Deletes sales order p_nrped with its kit components, salesperson shares and the purchase needs
-- of its lines that are not on a purchase order yet. p_usu is accepted and not used.
CREATE FUNCTION SP_DELETE_CADPEDVEN(p_nrped integer, p_usu text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        DELETE FROM cadkitven k WHERE k.tipo = 'PV' AND k.nrmov IN (SELECT v.auto FROM cadpedven v WHERE v.nrped = p_nrped);
        DELETE FROM cadcomissaoven c WHERE c.tipo = 'PV' AND c.autoref = p_nrped;
        DELETE FROM cadneccom n
         WHERE n.autopedven IN (SELECT v.auto FROM cadpedven v WHERE v.nrped = p_nrped)
           AND isnumeric(n.idpedcom) = 0 AND n.recmat = 0;
        DELETE FROM cadpedven v WHERE v.nrped = p_nrped;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
