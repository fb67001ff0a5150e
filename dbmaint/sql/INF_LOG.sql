-- A change-log header's screen code as the screen's name (p_ret_ref 0) or its reference as
-- readable text (p_ret_ref 1); anything unknown or not found gives the code or the reference.
CREATE FUNCTION INF_LOG(p_inf text, p_ret_ref integer, p_ref text) RETURNS citext
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_tela citext := p_inf;
    r text;
    -- the reference as a row key (Null when it is not one, so no row is found)
    v_numero integer := CASE WHEN p_ref ~ '^[[:space:]]*[+-]?[0-9]{1,9}[[:space:]]*$' THEN p_ref::integer END;
    v_nota double precision := CASE WHEN p_ref ~ '^[[:space:]]*[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)[[:space:]]*$'
                                  THEN p_ref::double precision END;
BEGIN
    IF coalesce(p_ret_ref, 0) = 0 THEN
        r := CASE upper(v_tela::text)
            WHEN 'FRMPEDORC' THEN 'Orçamento'
            WHEN 'FRMPEDPROD' THEN 'Pedido de Venda'
            WHEN 'FRMSITMAT' THEN 'Situação de Material'
            WHEN 'FRMPEDPROD2' THEN 'Pedido de Venda'
            WHEN 'FRMPEDCOM' THEN 'Pedido de Compra'
            WHEN 'FRMMODIFICARAPAGAR' THEN 'Financeiro a Pagar'
            WHEN 'FRMMODIFICARRECEBER' THEN 'Financeiro a Receber'
            WHEN 'FRMCADTP' THEN 'Tab. Preço'
            WHEN 'FRMCADVEND' THEN 'Cad. Vendedor'
            WHEN 'FRMCADLOCAL' THEN 'Cad. de Locais para Armazenagem'
            WHEN 'FRMTRANS' THEN 'Cad. Transportadora'
            WHEN 'FRMCADEMP' THEN 'Cad. Empresa'
            WHEN 'FRMCADCOBMAIL' THEN 'Cad. Email'
            WHEN 'FRMCADFOR' THEN 'Cad. Fornecedor'
            WHEN 'FRMCADCOB' THEN 'Cad. Cobrança'
            WHEN 'FRMCADCLI' THEN 'Cad. Cliente'
            WHEN 'FRMCADCLIRESUMIDO' THEN 'Cad. Cliente'
            WHEN 'FRMCADPRO' THEN 'Cad. Produto'
            WHEN 'FRMCADSTATUSORC' THEN 'Cad. de Status de Oportunidade'
            WHEN 'FRMCADUSU' THEN 'Cad. Usu.'
            WHEN 'FRMCADCAX' THEN 'Cad. Caixa'
            WHEN 'FRMCADCLAFIS' THEN 'Cad. CF'
            WHEN 'FRMOPCOES' THEN 'Tela de Opções'
            WHEN 'FRMCADPAR' THEN 'Cad. Prazo'
            WHEN 'FRMCADEST' THEN 'Cad. UF'
            WHEN 'FRMCADLOVEST' THEN 'Cad. de Almoxarifado'
            WHEN 'FRMCADUNIDADE' THEN 'Cad. Unidade'
            WHEN 'FRMCADGRUPO' THEN 'Cad. Grupo'
            WHEN 'FRMCADFUN' THEN 'Cad. Funcionário'
            WHEN 'FRMCADVEN' THEN 'Cad. Vendedor'
            WHEN 'FRMCADTIPOORC' THEN 'Cadastro Tipo de Orçamento'
            WHEN 'FRMNATOPE' THEN 'Cad. Nat. Operação'
            WHEN 'FRMRECMAT2' THEN 'Rec. Mat.'
            WHEN 'FRMPEDINTII' THEN 'Pedido Interno'
            WHEN 'FRMFICHA' THEN 'Ficha Técnica'
            WHEN 'FRMOS' THEN 'OS (Tez.)'
            WHEN 'FRMCADPOSTO' THEN 'Posto de Trabalho'
            WHEN 'FRMPOS - SEQUENCIA' THEN 'Posição - Seq.'
            WHEN 'FRMPOS - POSICAO' THEN 'Posição'
            WHEN 'FRMDATASNF' THEN 'Registro de Saída/Entrada e Entrega - NF'
        END;
        RETURN coalesce(nullif(r, ''), p_inf);
    END IF;
    IF upper(v_tela::text) IN ('FRMPEDORC', 'FRMPEDPROD', 'FRMSITMAT', 'FRMPEDPROD2', 'FRMPEDCOM') THEN
        r := CASE WHEN isnumeric(p_ref) = 0 THEN p_ref ELSE 'Ped.: ' || p_ref END;
    ELSIF upper(v_tela::text) IN ('FRMMODIFICARAPAGAR', 'FRMMODIFICARRECEBER') THEN
        IF isnumeric(p_ref) = 0 THEN
            r := p_ref;
        ELSE
            IF upper(v_tela::text) = 'FRMMODIFICARAPAGAR' THEN
                SELECT 'Nr.: ' || t.nrped::text || ' - Serie: ' || t.serie::text || ' - Parc.: ' || t.par::text INTO r
                  FROM cadconapa t WHERE t.auto = v_numero LIMIT 1;
            ELSE
                SELECT 'Nr.: ' || t.nrped::text || ' - Serie: ' || t.serie::text || ' - Parc.: ' || t.par::text INTO r
                  FROM cadconrec t WHERE t.auto = v_numero LIMIT 1;
            END IF;
            IF NOT FOUND THEN
                r := 'Registro excluído - Ref.: ' || p_ref;
            END IF;
        END IF;
    ELSIF upper(v_tela::text) IN ('FRMCADTP', 'FRMCADVEND', 'FRMCADLOCAL', 'FRMTRANS', 'FRMCADEMP', 'FRMCADCOBMAIL', 'FRMCADFOR', 'FRMCADCOB', 'FRMCADCLI', 'FRMCADCLIRESUMIDO', 'FRMCADPRO', 'FRMCADSTATUSORC', 'FRMCADUSU', 'FRMCADCAX', 'FRMCADCLAFIS', 'FRMCADPAR', 'FRMCADEST', 'FRMCADLOVEST', 'FRMCADUNIDADE', 'FRMCADGRUPO', 'FRMCADFUN', 'FRMCADVEN', 'FRMCADTIPOORC', 'FRMNATOPE', 'FRMCADPOSTO') THEN
        r := 'Cod.: ' || p_ref;
    ELSIF upper(v_tela::text) IN ('FRMPEDINTII', 'FRMFICHA', 'FRMOS') THEN
        r := 'Nr.: ' || p_ref;
    ELSIF upper(v_tela::text) = 'FRMRECMAT2' THEN
        IF isnumeric(p_ref) = 0 THEN
            r := p_ref;
        ELSE
            SELECT 'Nr.: ' || vk_texto_float(t.nrnfe) || ' - Serie: ' || t.serie::text || ' - Fornecedor: ' || t.codforn::text INTO r
              FROM cadnfe t WHERE t.auto = v_numero LIMIT 1;
        END IF;
    ELSIF upper(v_tela::text) = 'FRMPOS - SEQUENCIA' THEN
        r := 'Programa: ' || p_ref;
    ELSIF upper(v_tela::text) = 'FRMPOS - POSICAO' THEN
        SELECT 'Posição: ' || t.hierarquia::text INTO r FROM cadpos t WHERE t.auto = v_numero LIMIT 1;
    ELSIF upper(v_tela::text) = 'FRMDATASNF' THEN
        SELECT 'NF: ' || vk_texto_float(t.nrnotaf) || ' - ' || t.serie::text INTO r
          FROM cadnotdad t WHERE t.nrnotaf = v_nota LIMIT 1;
    END IF;
    RETURN coalesce(nullif(r, ''), p_ref);
END
$$;
