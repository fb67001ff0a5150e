-- The nesting program's command files of a list of project items (ID_ProOrc keys separated by
-- ","; an entry that is no integer fails as SPLITTER_INT makes it fail). Each CAM operation line
-- of a listed item's sheet is one block; the blocks go, ordered by machine/gas list, material
-- and thickness, into one file per machine/gas list, Projeto<project>-<n>.WOL, n counting the
-- files of the call. Rows as EXPORTACAM_FICHA_WOL's: a refused sheet gives one row without file
-- and its message; no listed item with a CAM operation gives no rows.
CREATE FUNCTION EXPORTACAM_ID_PROORC_WOL(p_id_proorcs text)
RETURNS TABLE (arquivo text, texto text, mensagem text)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
DECLARE
    v_ids integer[];
    v_projeto integer;
    v_pasta text;
    v_contador integer := 0;
    v_lista citext;
    v_aberto boolean := false;
    e record;
BEGIN
    mensagem := '';
    -- every listed item once, as an IN list takes them
    v_ids := ARRAY(SELECT DISTINCT l.id FROM SPLITTER_INT(p_id_proorcs) l);
    SELECT po.id_projeto INTO v_projeto
    FROM cadprojetoorc po WHERE po.id_proorc = ANY (v_ids) ORDER BY po.id_proorc LIMIT 1;
    v_pasta := coalesce((SELECT t.caminhowol FROM cadpartez t LIMIT 1), '');

    -- Each sheet is validated once. A refused one sorts first (the first in the items' order),
    -- so the walk stops at it before any file; otherwise the entries come in the files' order.
    FOR e IN
        WITH itens AS MATERIALIZED (
            SELECT po.id_proorc, po.nrorc, coalesce(po.quantfinal, 0) AS quantidade, i.auto AS linha
            FROM cadprojetoorc po
            JOIN caditemorc i ON i.nrorc = po.nrorc AND i.tipo = 'PT'
            JOIN cadposto p ON p.codigo = i.par1
            WHERE po.id_proorc = ANY (v_ids) AND p.exportacam = 1
        ), fichas AS MATERIALIZED (
            SELECT f.nrorc, v.*
            FROM (SELECT DISTINCT x.nrorc FROM itens x) f
            CROSS JOIN LATERAL EXPORTACAM_FICHA_WOL_VALIDA(f.nrorc) v
        )
        SELECT i.nrorc, i.quantidade, f.retorno, f.mensagem AS motivo, f.fantasia, f.caminho, f.setmachine,
               f.revisao, f.desenho, f.material, f.espessura, f.maquinasgas
        FROM itens i JOIN fichas f ON f.nrorc = i.nrorc
        ORDER BY f.retorno = 1, CASE WHEN f.retorno <> 1 THEN i.id_proorc END,
                 CASE WHEN f.retorno <> 1 THEN i.linha END, f.maquinasgas, f.material, f.espessura, i.id_proorc,
                 i.linha
    LOOP
        IF e.retorno <> 1 THEN
            arquivo := NULL;
            texto := NULL;
            mensagem := e.motivo;
            RETURN NEXT;
            RETURN;
        END IF;
        IF v_aberto AND e.maquinasgas IS DISTINCT FROM v_lista THEN
            texto := texto || vk_cam_fecho_ficha(v_lista);
            RETURN NEXT;
            v_aberto := false;
        END IF;
        IF NOT v_aberto THEN
            v_contador := v_contador + 1;
            arquivo := v_pasta || '\Projeto' || coalesce(v_projeto::text, '') || '-' || v_contador || '.WOL';
            texto := '';
            v_lista := e.maquinasgas;
            v_aberto := true;
        ELSE
            -- blocks are separated by an empty line
            texto := texto || chr(13) || chr(10);
        END IF;
        texto := texto || vk_cam_bloco_ficha(true, e.nrorc, e.quantidade, e.fantasia, e.caminho, e.setmachine,
                                             e.revisao, e.desenho, e.material, e.espessura);
    END LOOP;
    IF v_aberto THEN
        texto := texto || vk_cam_fecho_ficha(v_lista);
        RETURN NEXT;
    END IF;
END
$$;
