-- The texts of the nesting program's command files (.WOL) that the CAM export procedures share.
-- Each line ends in CR LF; the Windows paths inside keep their backslashes.

-- "-" and the revision, or nothing for an empty or missing revision.
CREATE OR REPLACE FUNCTION vk_cam_sufixo_revisao(revisao text)
RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE WHEN rtrim(coalesce(revisao, '')) = '' THEN '' ELSE '-' || revisao END
$$;

-- The lines from the date to the look-ups, alike in a sheet's and a position's file: the day as
-- yyyy/mm/dd and the machine.
CREATE OR REPLACE FUNCTION vk_cam_linhas_maquina(dia timestamp, maquina text)
RETURNS text[]
LANGUAGE sql STABLE AS $$
SELECT ARRAY['SET,DATE,' || to_char(dia, 'YYYY/MM/DD'),
             'SET,REMARK,Remove all Burrs',
             'SET,MACHINE,' || coalesce(maquina, ''),
             'SET,REVNO,',
             'SET,INTSAMEASEXT,OFF',
             'SET,LOOKUP,MATERIAL,ON',
             'SET,LOOKUP,PROCESS,OFF']
$$;

-- The part line: the drawing with its revision, the material, the thickness as the old float
-- text, the quantity and the drawing file in the customer's folder under the drawings' root.
CREATE OR REPLACE FUNCTION vk_cam_linha_peca(desenho text, revisao text, material text,
                                             espessura double precision, quantidade bigint, caminho text)
RETURNS text
LANGUAGE sql STABLE AS $$
SELECT 'PART,' || coalesce(desenho, '') || vk_cam_sufixo_revisao(revisao) || ',' || coalesce(material, '') || ','
       || coalesce(vk_texto_float(espessura), '') || ',' || quantidade || ',DXF,'
       || coalesce((SELECT t.caminhodesenhos FROM cadpartez t LIMIT 1), '') || '\' || coalesce(caminho, '')
       || '\' || coalesce(desenho, '') || vk_cam_sufixo_revisao(revisao) || '.DXF'
$$;

-- The one row of a sheet's or a position's export, from its validation's result and message: a
-- refusal (any result but 1) gives no file, no text and the message; otherwise the file named by
-- the drawing, its revision and the key in the folder given, the text and an empty message.
CREATE OR REPLACE FUNCTION vk_cam_resultado(p_retorno integer, p_mensagem text, p_pasta text, p_desenho text,
                                            p_revisao text, p_chave integer, p_texto text)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN p_retorno <> 1 THEN NULL
            ELSE coalesce(p_pasta, '') || '\' || p_desenho || vk_cam_sufixo_revisao(p_revisao) || '-' || p_chave
                 || '.WOL' END,
       CASE WHEN p_retorno <> 1 THEN NULL ELSE p_texto END,
       CASE WHEN p_retorno <> 1 THEN p_mensagem ELSE '' END
$$;

-- Lines 1 to 20 of a sheet's command file. A project's block (projeto true) reads "CAD" in line
-- 2, has no line 8, a blank after the first comma of line 18 and the item's quantity in line 20.
CREATE OR REPLACE FUNCTION vk_cam_bloco_ficha(projeto boolean, ficha integer, quantidade bigint, fantasia text,
                                              caminho text, maquina text, revisao text, desenho text,
                                              material text, espessura double precision)
RETURNS text
LANGUAGE sql STABLE AS $$
SELECT array_to_string(ARRAY[
           'DEL,WO,' || ficha,
           CASE WHEN projeto THEN 'SET,DESKTOP,CAD' ELSE 'SET,DESKTOP,AUTOCAD' END,
           'SAVE,PART,ON',
           'SET,DISPLAYLOGDATA,OFF',
           'SET,SILENTMODE,ON',
           'SET,PARTREPLACE,ALL',
           'SET,CUSTUMER,' || coalesce(fantasia, ''),
           CASE WHEN projeto THEN NULL ELSE 'SET,MIRROR,ON' END,
           'SET,ANGLE,INC,90.0000',
           'SET,ROTATEPART,True']
       || vk_cam_linhas_maquina(getdate(), maquina)
       || ARRAY[
           CASE WHEN projeto THEN 'SET, PATH,' ELSE 'SET,PATH,' END || 'c:\sndata\parts\' || coalesce(fantasia, '') || '\',
           'SET,WONO,' || ficha,
           vk_cam_linha_peca(desenho, revisao, material, espessura, quantidade, caminho)],
       chr(13) || chr(10)) || chr(13) || chr(10)
$$;

-- Lines 21 to 29 of a sheet's command file and one post line per entry of the machine/gas list:
-- the list without its commas, its entries separated by ";", split as SPLITTER_CHAR splits.
CREATE OR REPLACE FUNCTION vk_cam_fecho_ficha(maquinasgas text)
RETURNS text
LANGUAGE sql STABLE AS $$
SELECT 'MODIFY,Task,SHEETLENGTH,3020' || chr(13) || chr(10)
       || 'MODIFY,Task,SHEETWIDTH,1520' || chr(13) || chr(10)
       || 'MODIFY,Task,SHEETQUANTITY,100000' || chr(13) || chr(10)
       || 'MODIFY,Task,CLEARANCE,2' || chr(13) || chr(10)
       || 'MODIFY,Task,EDGEDIST,2' || chr(13) || chr(10)
       || 'NEST,AUTOTASK' || chr(13) || chr(10)
       || 'NEST,AUTONEST' || chr(13) || chr(10)
       || 'SET,AUTONC,SORTTYPE,MINMOVE2' || chr(13) || chr(10)
       || 'NEST,AUTONC' || chr(13) || chr(10)
       || coalesce((SELECT string_agg('NEST,Post,' || s.id || chr(13) || chr(10), '' ORDER BY s.n)
                    FROM SPLITTER_CHAR(replace(replace(coalesce(maquinasgas, ''), ',', ''), ';', ','))
                         WITH ORDINALITY s (id, n)), '')
$$;
