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
    -- every listed item once, as an IN list takes them; split as SPLITTER_INT splits (an empty
    -- item is 0, an item that is no integer fails), in one pass: its item-by-item walk grows with
    -- the square of a long list's length
    v_ids := ARRAY(SELECT DISTINCT CASE WHEN btrim(x) = '' THEN 0 ELSE btrim(x)::integer END
                   FROM unnest(string_to_array(coalesce(p_id_proorcs, ''), ',')) x);
    SELECT po.id_projeto INTO v_projeto
    FROM cadprojetoorc po WHERE po.id_proorc = ANY (v_ids) ORDER BY po.id_proorc LIMIT 1;
    v_pasta := coalesce((SELECT t.caminhowol FROM cadpartez t LIMIT 1), '');

    -- Each entry's sheet is validated. A refused one sorts first (the first in the items' order),
    -- so the walk stops at it before any file; otherwise the entries come in the files' order.
    FOR e IN
        SELECT i.nrorc, i.quantidade, v.retorno, v.mensagem AS motivo, v.fantasia, v.caminho, v.setmachine,
               v.revisao, v.desenho, v.material, v.espessura, v.maquinasgas
        FROM (SELECT po.id_proorc, po.nrorc, coalesce(po.quantfinal, 0) AS quantidade, it.auto AS linha
              FROM cadprojetoorc po
              JOIN caditemorc it ON it.nrorc = po.nrorc AND it.tipo = 'PT'
              JOIN cadposto p ON p.codigo = it.par1
              WHERE po.id_proorc = ANY (v_ids) AND p.exportacam = 1) i
        CROSS JOIN LATERAL EXPORTACAM_FICHA_WOL_VALIDA(i.nrorc) v
        -- lower() once per row orders as the case-insensitive columns compare, without folding
        -- both sides of every comparison of the sort
        ORDER BY v.retorno = 1, CASE WHEN v.retorno <> 1 THEN i.id_proorc END,
                 CASE WHEN v.retorno <> 1 THEN i.linha END, lower(v.maquinasgas::text), lower(v.material::text),
                 v.espessura, i.id_proorc, i.linha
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
