-- The nesting program's command file of position p_posicao (its key); no nesting or post lines,
-- and no CR LF after the last line. Line 17 carries the CAM sequence's key, by which the CAM
-- integration matches the nesting results to the sequence. Rows as EXPORTACAM_FICHA_WOL's.
CREATE FUNCTION EXPORTACAM_POSICAO_WOL(p_posicao integer)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v record;
    sufixo text;
BEGIN
    mensagem := '';
    SELECT * INTO v FROM EXPORTACAM_POSICAO_WOL_VALIDA(p_posicao);
    IF v.retorno <> 1 THEN
        mensagem := v.mensagem;
        RETURN NEXT;
        RETURN;
    END IF;
    sufixo := vk_cam_sufixo_revisao(v.revisao);
    arquivo := coalesce((SELECT t.caminhowolos FROM cadpartez t LIMIT 1), '') || '\' || v.desenho || sufixo || '-'
               || p_posicao || '.WOL';
    texto := array_to_string(ARRAY[
                 'SET,DESKTOP,AUTOCAD',
                 'SAVE,PART,ON',
                 'SAVE,PARTREPLACE,ALL',
                 'SET,WONO,' || v.programa,
                 'SET,CUSTUMER,' || v.fantasia,
                 'SET,MIRROR,ON',
                 'SET,ANGLE,INC,90.0000',
                 'SET,DATE,' || to_char(v.dataseq, 'YYYY/MM/DD'),
                 'SET,REMARK,Remove all Burrs',
                 'SET,MACHINE,' || v.setmachine,
                 'SET,REVNO,',
                 'SET,INTSAMEASEXT,OFF',
                 'SET,LOOKUP,MATERIAL,ON',
                 'SET,LOOKUP,PROCESS,OFF',
                 'SET,PARTDATA1,Importado em ' || to_char(getdate(), 'DD/MM/YYYY'),
                 'SET,PARTDATA3,' || v.nrserv,
                 'SET,PARTDATA4,' || v.programa,
                 'SET,PATH,c:\sndata\parts\' || v.fantasia || '\',
                 'PART,' || v.desenho || sufixo || ',' || v.material || ',' || vk_texto_float(v.espessura) || ','
                     || v.qtd || ',DXF,'
                     || coalesce((SELECT t.caminhodesenhos FROM cadpartez t LIMIT 1), '') || '\' || v.caminho
                     || '\' || v.desenho || sufixo || '.DXF'],
             chr(13) || chr(10));
    RETURN NEXT;
END
$$;
