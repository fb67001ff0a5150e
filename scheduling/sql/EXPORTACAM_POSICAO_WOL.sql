-- The nesting program's command file of position p_posicao (its key); no nesting or post lines,
-- and no CR LF after the last line. Line 17 carries the CAM sequence's key, by which the CAM
-- integration matches the nesting results to the sequence. Rows as EXPORTACAM_FICHA_WOL's.
CREATE FUNCTION EXPORTACAM_POSICAO_WOL(p_posicao integer)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE sql STABLE AS $$
SELECT r.arquivo, r.texto, r.mensagem
FROM EXPORTACAM_POSICAO_WOL_VALIDA(p_posicao) v,
     vk_cam_resultado(v.retorno, v.mensagem, (SELECT t.caminhowolos FROM cadpartez t LIMIT 1), v.desenho,
                      v.revisao, p_posicao,
                      array_to_string(ARRAY[
                          'SET,DESKTOP,AUTOCAD',
                          'SAVE,PART,ON',
                          'SAVE,PARTREPLACE,ALL',
                          'SET,WONO,' || v.programa,
                          'SET,CUSTUMER,' || v.fantasia,
                          'SET,MIRROR,ON',
                          'SET,ANGLE,INC,90.0000']
                      || vk_cam_linhas_maquina(v.dataseq, v.setmachine)
                      || ARRAY[
                          'SET,PARTDATA1,Importado em ' || to_char(getdate(), 'DD/MM/YYYY'),
                          'SET,PARTDATA3,' || v.nrserv,
                          'SET,PARTDATA4,' || v.programa,
                          'SET,PATH,c:\sndata\parts\' || v.fantasia || '\',
                          vk_cam_linha_peca(v.desenho, v.revisao, v.material, v.espessura, v.qtd, v.caminho)],
                      chr(13) || chr(10))) r
$$;
