-- The nesting program's command file of sheet p_nrficha. Every row carries the call's message:
-- a refused sheet gives one row without file (arquivo and texto null) and the validation's
-- message; otherwise one row (arquivo, texto) and an empty message.
CREATE FUNCTION EXPORTACAM_FICHA_WOL(p_nrficha integer)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v record;
BEGIN
    mensagem := '';
    SELECT * INTO v FROM EXPORTACAM_FICHA_WOL_VALIDA(p_nrficha);
    IF v.retorno <> 1 THEN
        mensagem := v.mensagem;
        RETURN NEXT;
        RETURN;
    END IF;
    arquivo := coalesce((SELECT t.caminhowol FROM cadpartez t LIMIT 1), '') || '\' || v.desenho
               || vk_cam_sufixo_revisao(v.revisao) || '-' || p_nrficha || '.WOL';
    texto := vk_cam_bloco_ficha(false, p_nrficha, 1, v.fantasia, v.caminho, v.setmachine, v.revisao, v.desenho,
                                v.material, v.espessura)
             || vk_cam_fecho_ficha(v.maquinasgas);
    RETURN NEXT;
END
$$;
