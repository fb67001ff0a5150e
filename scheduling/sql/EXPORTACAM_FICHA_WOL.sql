-- The nesting program's command file of sheet p_nrficha. Every row carries the call's message:
-- a refused sheet gives one row without file (arquivo and texto null) and the validation's
-- message; otherwise one row (arquivo, texto) and an empty message.
CREATE FUNCTION EXPORTACAM_FICHA_WOL(p_nrficha integer)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE sql STABLE AS $$
SELECT r.arquivo, r.texto, r.mensagem
FROM EXPORTACAM_FICHA_WOL_VALIDA(p_nrficha) v,
     vk_cam_resultado(v.retorno, v.mensagem, (SELECT t.caminhowol FROM cadpartez t LIMIT 1), v.desenho, v.revisao,
                      p_nrficha,
                      vk_cam_bloco_ficha(false, p_nrficha, 1, v.fantasia, v.caminho, v.setmachine, v.revisao,
                                         v.desenho, v.material, v.espessura)
                      || vk_cam_fecho_ficha(v.maquinasgas)) r
$$;
